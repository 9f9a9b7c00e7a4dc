#pragma once
// The ear of the scene: the overall output volume. Games use it for the mute button.
#include <atomic>

namespace engine {

class AudioListener {
  public:
    /// Overall output gain in [0, 1]; 0 silences everything (values outside are clamped).
    /// Read by the audio thread, so it is atomic: `AudioListener::volume = 0;` mutes.
    static inline std::atomic<float> volume{1.0f};
    /// While true every sound holds its place and the output is silent.
    static inline std::atomic<bool> pause{false};
};

}  // namespace engine
