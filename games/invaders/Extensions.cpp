/*
 * Animates sprites and transforms over several frames through routines. The flash runs on a helper
 * component of the sprite's own object, while a turn runs on the component that asked for it and
 * shares its angles and running flag with that component by reference.
 */
#include "games/invaders/Extensions.h"

#include "engine/GameObject.h"
#include <algorithm>

#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "games/invaders/CoroutineHandler.h"

namespace Invaders {
using namespace engine;

namespace {
// The sprite blinks out and back: its alpha falls from 1 at 10 a second and snaps back to 1
// once it reaches 0.2.
Routine InvadersFlash(Ref<SpriteRenderer> r) {
    float alpha = 1;
    while (r) {
        if (alpha <= Extensions::FLASH_LOW_ALPHA) {
            r->color.a = 1;
            co_return;
        }
        // The fall from 1 to 0.2 at 10 a second takes about 0.08 s.
        alpha -= Time::deltaTime() * Extensions::FLASH_RATE;
        r->color.a = std::max(alpha, 0.0f);
        co_await NextFrame();
    }
}
}  // namespace

void Extensions::DoDamageFlash(SpriteRenderer* renderer) {
    if (!renderer) return;
    GameObject& o = renderer->gameObject();
    auto* runner = o.GetComponent<CoroutineHandler>();
    if (!runner) runner = o.AddComponent<CoroutineHandler>();
    runner->RunCoroutine(InvadersFlash(renderer));
}

Routine Extensions::TurnAboutViewAxis(Transform& t, Vec3& angles, float angle,
                                      const float& degreesPerSecond, bool& rotating,
                                      std::function<void()> done) {
    rotating = true;
    // Fixed before the loop, because angles.z itself changes with each step.
    const float goal = angles.z + angle;
    for (;;) {
        angles.z = Mathf::MoveTowards(angles.z, goal, degreesPerSecond * Time::deltaTime());
        t.SetEulerAngles(angles);
        // The last step lands on the goal itself, so exact comparison ends the loop.
        if (angles.z == goal) break;
        co_await NextFrame();
    }
    // Cleared before the callback, so that `done` can start another turn.
    rotating = false;
    if (done) done();
}

void Extensions::TurnOrCutShort(Component& owner, Coroutine& turn, Vec3& angles, float angle,
                                const float& degreesPerSecond, bool& rotating,
                                std::function<void()> done) {
    if (rotating) {
        owner.StopCoroutine(turn);
        // The stopped routine never reaches its own reset; without this line the next call would
        // cut short again instead of turning. The angle stays where it was.
        rotating = false;
        return;
    }
    turn = owner.StartCoroutine(TurnAboutViewAxis(owner.transform(), angles, angle,
                                                  degreesPerSecond, rotating, std::move(done)));
}

}  // namespace Invaders
