/*
 * Finds the colour or picture of an object by trying its component types in a fixed order, the
 * first one present winning. Colours come back as a getter and setter pair that can be kept, while
 * a sprite is written at once.
 */
#include "engine/anim/RenderBindings.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {
// Binds a component's `color` field, through a Ref so a binding kept past the component's
// end does nothing.
template <class T>
std::optional<AnimTargets::ColorAccess> ColorOf(T* c) {
    if (!c) return std::nullopt;
    Ref<T> r(c);
    // A read after the component is gone gives white, and a write is dropped.
    return AnimTargets::ColorAccess{[r] { return r ? r->color : Color::white(); },
                                    [r](Color v) {
                                        if (r) r->color = v;
                                    }};
}
}  // namespace

std::optional<AnimTargets::ColorAccess> RenderBindings::FindColor(GameObject& obj) {
    // An object with both a SpriteRenderer and a Graphic has only the renderer's colour bound.
    if (auto a = ColorOf(obj.GetComponent<SpriteRenderer>())) return a;
    if (auto a = ColorOf(obj.GetComponent<Graphic>())) return a;
    return ColorOf(obj.GetComponent<TextMesh>());
}

bool RenderBindings::SetSprite(GameObject& obj, const std::any& sprite) {
    // The pointer form of any_cast gives null for an empty value or any type other than exactly
    // SpritePtr, where the reference form would throw.
    const SpritePtr* s = std::any_cast<SpritePtr>(&sprite);
    if (!s) return false;
    if (auto* r = obj.GetComponent<SpriteRenderer>()) {
        r->sprite = *s;
        return true;
    }
    if (auto* i = obj.GetComponent<Image>()) {
        i->sprite = *s;
        return true;
    }
    return false;
}

}  // namespace engine
