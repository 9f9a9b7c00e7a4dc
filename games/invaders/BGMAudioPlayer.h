#pragma once
// The background music: volume and pitch changes are queued and run one after the other, each
// gliding over its time in real time (pauses do not hold them). It also holds the game's sound
// switch ("BGM_AUDIO_TOGGLE"), which silences music and effects, and follows the app's "Mute",
// which keeps the music from starting.
#include <deque>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace Invaders {

class BGMAudioPlayer : public engine::Component {
  public:
    using ClipPtr = std::shared_ptr<const engine::AudioClip>;
    static constexpr const char* AUDIO_KEY = "BGM_AUDIO_TOGGLE";

    /// The music of the scene; one is picked at random when the scene starts.
    std::vector<ClipPtr> gameAudio;
    /// The music of the game-over panel.
    ClipPtr gameoverClip;
    float switchAudioTrackLerpSecs = 2.0f;
    float maxBGMPitch = 1.1f;
    float maxBGMVolume = 0.7f;

    /// Queues a glide of the volume to `vol` (clamped to [0, maxBGMVolume]) over `seconds`;
    /// a clip, when given, replaces the music once the glide has ended.
    void SetVolume(float vol, float seconds, ClipPtr clipToChangeTo = nullptr);
    /// Queues a glide of the pitch to `pitch` over `seconds`.
    void SetPitch(float pitch, float seconds, ClipPtr clipToChangeTo = nullptr);
    /// Raises the pitch at once, up to maxBGMPitch.
    void IncreasePitch(float amount);
    /// Fades out into `to` and back in over `seconds`.
    void SwitchClips(ClipPtr to, float seconds);
    void PlayGameOverBGM();
    /// Switches sound (music and effects) off or on and stores the choice.
    void ToggleAudio();
    bool muted() const { return !m_ShouldPlay; }
    bool shouldPlay() const { return m_ShouldPlay; }
    /// The app-wide mute preference allows music.
    bool musicAllowed() const { return m_ShouldPlayMusic; }
    size_t pendingVolumeChanges() const { return m_VolQueue.size(); }

    float volume() const;
    float pitch() const;

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    struct QueuedAudioAdjustment {
        float adjustment = 1;
        float seconds = 0;
        ClipPtr clipToChangeTo;
        float from = 0;
        float t = 0;
        bool started = false;
    };
    void Run(std::deque<QueuedAudioAdjustment>& queue, bool isVolume);

    engine::Ref<engine::AudioSource> m_AudioSource;
    bool m_ShouldPlay = true;
    bool m_ShouldPlayMusic = true;
    std::deque<QueuedAudioAdjustment> m_VolQueue, m_PitchQueue;
};

}  // namespace Invaders
