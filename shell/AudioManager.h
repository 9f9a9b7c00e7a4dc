#pragma once
// Mute button for scenes not tied to one game: silences only its own music source.
#include <memory>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class AudioClip;
class AudioSource;
class Image;
}  // namespace engine

namespace shell {

class AudioManager : public engine::Component {
  public:
    engine::SpritePtr on;   // shown while sound is on
    engine::SpritePtr off;  // shown while muted
    engine::Ref<engine::Image> ButtonImage;
    /// The scene's music.
    engine::Ref<engine::AudioSource> audioSource;

    AudioManager();
    void Awake() override;
    void Start() override;
    /// Toggles "Mute", the music and the picture, and saves the store.
    void OnClickVolume();
    void StopMusic();
    void PlayEffect(std::shared_ptr<const engine::AudioClip> clip);
};

}  // namespace shell
