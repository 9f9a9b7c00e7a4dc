#pragma once
// A sprite button in the world (needs a collider): shrinks while pressed and loads levelName
// when released on it.
#include <string>

#include "engine/Component.h"

namespace chef {

class OpenLevel : public engine::Component {
  public:
    /// The scene to load.
    std::string levelName;

    void OnMouseDown() override;
    void OnMouseUp() override;
    void OnMouseUpAsButton() override;
};

}  // namespace chef
