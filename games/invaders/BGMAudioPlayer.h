#pragma once
// The background music: volume and pitch changes are queued and each glides over its time.
#include <deque>
#include <memory>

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
    /// Volume changes are clamped to this.
    float maxVolume = 0.45f;
    /// Pitch changes are clamped to this.
    float maxPitch = 1.15f;

    /// Queues a glide of the volume to `vol` over `seconds`; a clip, when given, replaces the
    /// music as the glide starts.
    void SetVolume(float vol, float seconds, ClipPtr clipToChangeTo = nullptr);
    /// Queues a glide of the pitch to `pitch` over `seconds`.
    void SetPitch(float pitch, float seconds, ClipPtr clipToChangeTo = nullptr);
    /// Raises the pitch at once, up to maxPitch.
    void IncreasePitch(float amount);

    float volume() const;
    float pitch() const;

    void Awake() override;
    void Update() override;

  private:
    struct Change {
        float target = 1;
        float seconds = 0;
        ClipPtr clip;
        float from = 0;
        float elapsed = 0;
        bool started = false;
    };
    void Run(std::deque<Change>& queue, bool isVolume);

    engine::Ref<engine::AudioSource> m_Source;
    std::deque<Change> m_VolumeQueue;
    std::deque<Change> m_PitchQueue;
};

}  // namespace Invaders
