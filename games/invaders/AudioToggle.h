#pragma once
// The game's sound button: switches music and effects off or on and shows which.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
}

namespace Invaders {

class BGMAudioPlayer;

class AudioToggle : public engine::Component {
  public:
    engine::SpritePtr audioNonMutedImage, audioMutedImage;
    /// The button's picture.
    engine::Ref<engine::Image> buttonImage;

    void Toggle();

    void Start() override;

  private:
    void ShowState();
    engine::Ref<BGMAudioPlayer> m_BGMAudioPlayer;
};

}  // namespace Invaders
