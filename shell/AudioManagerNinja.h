#pragma once
// The ninja run's mute button: toggles "Mute" and its picture, then tells the game's sound
// manager to switch its music.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
}

namespace shell {

class AudioManagerNinja : public engine::Component {
  public:
    engine::SpritePtr on;
    engine::SpritePtr off;
    engine::Ref<engine::Image> ButtonImage;
    /// The game's sound manager; a component implementing MusicToggle.
    engine::Ref<engine::Component> soundManager;

    AudioManagerNinja();
    void Awake() override;
    void OnClickVolume();
};

}  // namespace shell
