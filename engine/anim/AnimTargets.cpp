/*
 * Finds what can show a colour or sprite on an object by asking registered callbacks from the back
 * of a list, then RenderBindings if none of them answers.
 */
#include "engine/anim/AnimTargets.h"

#include <vector>

#include "engine/anim/RenderBindings.h"

namespace engine {

namespace {
// The list is created on first use, so registration works even from another file's static
// initialisers.
std::vector<AnimTargets::ColorFinder>& ColorFinders() {
    static std::vector<AnimTargets::ColorFinder> v;
    return v;
}
std::vector<AnimTargets::SpriteSetter>& SpriteSetters() {
    static std::vector<AnimTargets::SpriteSetter> v;
    return v;
}
}  // namespace

void AnimTargets::AddColorFinder(ColorFinder finder) {
    // An empty std::function would throw when a lookup called it, so it is not stored.
    if (finder) ColorFinders().push_back(std::move(finder));
}

void AnimTargets::AddSpriteSetter(SpriteSetter setter) {
    if (setter) SpriteSetters().push_back(std::move(setter));
}

std::optional<AnimTargets::ColorAccess> AnimTargets::FindColor(GameObject& obj) {
    auto& f = ColorFinders();
    for (auto it = f.rbegin(); it != f.rend(); ++it)
        if (auto a = (*it)(obj)) return a;
    return RenderBindings::FindColor(obj);
}

bool AnimTargets::SetSprite(GameObject& obj, const std::any& sprite) {
    auto& s = SpriteSetters();
    for (auto it = s.rbegin(); it != s.rend(); ++it)
        if ((*it)(obj, sprite)) return true;
    return RenderBindings::SetSprite(obj, sprite);
}

}  // namespace engine
