#pragma once
// Loudness measures of sample buffers, shared by the audio tests.
#include <cmath>
#include <vector>

namespace audio_test {

/// Root mean square of the samples (0 for none).
inline float Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / s.size()));
}

}  // namespace audio_test
