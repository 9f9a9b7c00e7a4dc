/*
 * Offers one call per game event, each passing its own clip to a shared private Play.
 */
#pragma once
// The chef game's sound effects, each played once on one source.
#include <memory>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"

namespace engine {
class AudioSource;
}

namespace chef {

class AudioManagerChef : public engine::Component {
  public:
    // This class never fills in the source or the clips, so its owner must; until then the
    // matching calls are silent.
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<const engine::AudioClip> soundClipCatch;
    std::shared_ptr<const engine::AudioClip> soundClipEnd;
    std::shared_ptr<const engine::AudioClip> highScoreClip;
    std::shared_ptr<const engine::AudioClip> timeUpClip;

    void PlayCatchClip() { Play(soundClipCatch); }
    void PlayEndClip() { Play(soundClipEnd); }
    void PlayHighScoreClip() { Play(highScoreClip); }
    void PlayTimeUpClip() { Play(timeUpClip); }

  private:
    void Play(const std::shared_ptr<const engine::AudioClip>& clip);
};

}  // namespace chef
