#pragma once
// The people counter's sound effects, each played once on one source.
#include <memory>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"

namespace engine {
class AudioSource;
}

namespace counter {

class AudioControllerCounter : public engine::Component {
  public:
    engine::Ref<engine::AudioSource> audioSource;
    /// A tap on plus or minus.
    std::shared_ptr<const engine::AudioClip> ClickSound;
    /// A right count ("Yay!").
    std::shared_ptr<const engine::AudioClip> SuccessSound;
    /// A wrong count ("Boo!").
    std::shared_ptr<const engine::AudioClip> FailSound;
    /// A new best score.
    std::shared_ptr<const engine::AudioClip> HighScoreSound;

    void PlayClickSound() { Play(ClickSound); }
    void PlaySuccessSound() { Play(SuccessSound); }
    void PlayFailSound() { Play(FailSound); }
    void PlayHighscoreSound() { Play(HighScoreSound); }

  private:
    void Play(const std::shared_ptr<const engine::AudioClip>& clip);
};

}  // namespace counter
