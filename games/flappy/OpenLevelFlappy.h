#pragma once
// A sprite in the scene (with a collider) that shrinks while pressed and loads a scene when
// released on it.
#include <string>

#include "engine/Component.h"

namespace flappy {

class OpenLevelFlappy : public engine::Component {
  public:
    /// The scene to load.
    std::string levelName;

    void OnMouseDown() override;
    /// Any release restores the size, so a press dragged off the sprite leaves it as it was.
    void OnMouseUp() override;
    void OnMouseUpAsButton() override;
};

}  // namespace flappy
