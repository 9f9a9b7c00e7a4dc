#pragma once
// The title menu's info button: shows or hides the how-to-play screen, hiding what it covers.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace Invaders {

class InfoScreenToggle : public engine::Component {
  public:
    engine::SpritePtr openInfoImage, closeInfoImage;
    engine::Ref<engine::GameObject> infoScreen;
    /// Shown exactly while the info screen is hidden.
    std::vector<engine::Ref<engine::GameObject>> objectsToHide;
    /// The button's picture.
    engine::Ref<engine::Image> buttonImage;

    void Toggle();

    void Start() override;

  private:
    void ShowImage();
};

}  // namespace Invaders
