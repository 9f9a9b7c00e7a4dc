#pragma once
// How tweens and animation clips reach the colour and picture of an object: small setter
// bindings looked up per object. A module with a coloured component registers a finder for it;
// the first finder that recognises an object wins, newest first, and the built-in bindings
// (RenderBindings: sprite renderers, UI graphics and images, text meshes) come last.
#include <any>
#include <functional>
#include <optional>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine {

class AnimTargets {
  public:
    /// Reads and writes one object's colour.
    struct ColorAccess {
        std::function<Color()> get;
        std::function<void(Color)> set;
    };
    /// The colour of `obj`, or nullopt if this finder does not know the object.
    using ColorFinder = std::function<std::optional<ColorAccess>(GameObject& obj)>;
    /// Shows `sprite` on `obj`; false if this setter does not know the object or the value.
    using SpriteSetter = std::function<bool(GameObject& obj, const std::any& sprite)>;

    static void AddColorFinder(ColorFinder finder);
    static void AddSpriteSetter(SpriteSetter setter);
    /// The colour binding of `obj`, or nullopt when nothing on it has a colour.
    static std::optional<ColorAccess> FindColor(GameObject& obj);
    /// Shows `sprite` on `obj`; false when nothing on it takes that value.
    static bool SetSprite(GameObject& obj, const std::any& sprite);
};

}  // namespace engine
