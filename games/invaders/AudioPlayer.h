#pragma once
// The one-shot sound player on the main camera: every effect of the game goes through it, and
// stays silent while the game's sound switch is off.
#include <memory>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace Invaders {

class BGMAudioPlayer;

class AudioPlayer : public engine::Component {
  public:
    /// Scales every effect.
    float volume = 0.7f;

    /// Plays `clip` once over whatever is playing (nothing for a null clip or sound off).
    void PlayInstance(const std::shared_ptr<const engine::AudioClip>& clip);
    void Awake() override;

  private:
    engine::Ref<engine::AudioSource> m_Audio;
    static inline engine::Ref<BGMAudioPlayer> m_AudioStatus;
};

}  // namespace Invaders
