#pragma once
// The built-in colour and picture bindings for tweens and animation clips: a SpriteRenderer's
// color and sprite, a UI Graphic's color (Image, RawImage, Text), an Image's sprite and a
// TextMesh's color. AnimTargets falls back to these after any registered binding.
#include <any>
#include <optional>

#include "engine/anim/AnimTargets.h"

namespace engine {

class RenderBindings {
  public:
    /// The colour of the first coloured renderer or graphic on `obj`, or nullopt.
    static std::optional<AnimTargets::ColorAccess> FindColor(GameObject& obj);
    /// Shows `sprite` (a SpritePtr) on the object's SpriteRenderer or Image; false otherwise.
    static bool SetSprite(GameObject& obj, const std::any& sprite);
};

}  // namespace engine
