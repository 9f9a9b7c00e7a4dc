#pragma once
// The goalkeeper game's sound effects: one audio source and one operation per clip, each
// playing its clip once over whatever already plays.
#include <memory>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace goalkeeper {

class SoundManagerGoalkeeper : public engine::Component {
  public:
    using ClipPtr = std::shared_ptr<const engine::AudioClip>;

    // Set by the scene.
    engine::Ref<engine::AudioSource> audioSource;
    ClipPtr SavedSound;
    ClipPtr MissedSound;
    ClipPtr BallSound;
    ClipPtr WhistleSound;
    ClipPtr FinalWhistleSound;
    ClipPtr HitNetSound;

    void PlaySaved() { Play(SavedSound); }
    void PlayMissed() { Play(MissedSound); }
    void PlayBallKick() { Play(BallSound); }
    void PlayWhistle() { Play(WhistleSound); }
    void PlayFinalWhistle() { Play(FinalWhistleSound); }
    void PlayHitNet() { Play(HitNetSound); }

  private:
    /// Plays `clip` once; a missing source or clip plays nothing.
    void Play(const ClipPtr& clip);
};

}  // namespace goalkeeper
