#include "games/invaders/Extensions.h"

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/render/SpriteRenderer.h"
#include "games/invaders/CoroutineHandler.h"

namespace Invaders {
using namespace engine;

namespace {
Routine InvadersFlash(Ref<SpriteRenderer> r) {
    if (!r) co_return;
    const Color keep = r->color;
    r->color = Color{1.0f, 0.55f, 0.55f, keep.a};
    co_await WaitForSeconds(Extensions::FLASH_SECONDS);
    if (r) r->color = Color{keep.r, keep.g, keep.b, r->color.a};
}
}  // namespace

void Extensions::DoDamageFlash(SpriteRenderer* renderer) {
    if (!renderer) return;
    GameObject& o = renderer->gameObject();
    auto* runner = o.GetComponent<CoroutineHandler>();
    if (!runner) runner = o.AddComponent<CoroutineHandler>();
    runner->RunCoroutine(InvadersFlash(renderer));
}

}  // namespace Invaders
