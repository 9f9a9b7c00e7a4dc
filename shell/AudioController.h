#pragma once
// Mute button that silences the whole app (the overall output volume), on a UI image.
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

class AudioController : public engine::Component {
  public:
    engine::SpritePtr on;
    engine::SpritePtr off;
    engine::Ref<engine::Image> ButtonImage;
    /// The scene's music source (for StopMusic / PlayEffect); may be absent.
    engine::Ref<engine::AudioSource> audioSource;

    AudioController();
    void Awake() override;
    /// Toggles "Mute" and the overall volume, shows the matching picture, saves the store.
    void OnClickVolume();
    void StopMusic();
    void PlayEffect(std::shared_ptr<const engine::AudioClip> clip);

    /// Applies the stored preference to the overall volume; true when muted.
    static bool ApplyStoredVolume();
    /// The toggle shared with the sprite variant; returns the new muted state.
    static bool ToggleVolume();
};

}  // namespace shell
