#pragma once
// The kung-fu game's sounds: the ready call, the hits, a defeat, the end and a new best, on an
// effects source, and the music source it stops at the end.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace kungfu {

class AudioControllerKungFu : public engine::Component {
  public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::AudioSource> musicAudioSource;
    Clip readySoundClip;
    std::vector<Clip> hitAudioClips;
    Clip enemyDefeatClip;
    Clip gameEndClip;
    Clip highscoreClip;
    int numHitClips = 0;

    void Start() override;

    void PlayReadySound();
    /// One of the hit clips, chosen at random.
    void PlayAttackSound();
    void PlayEnemyDefeatSound();
    void PlayGameEndSound();
    void PlayHighscoreSound();
    void StopMusic();

    /// The clip last started by one of the Play operations (null before any).
    const Clip& lastPlayed() const { return m_last; }

  private:
    void PlayOver(const Clip& clip);
    Clip m_last;
};

}  // namespace kungfu
