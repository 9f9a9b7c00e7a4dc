#pragma once
// The one random generator of the app. --seed N fixes it, so a headless run repeats exactly.
#include <cstdint>

#include "engine/Math.h"

namespace engine {

class Random {
public:
    /// Restarts the generator from a seed.
    static void InitState(uint64_t seed);
    /// Uniform float in [a, b] (both ends included); a > b is allowed.
    static float Range(float a, float b);
    /// Uniform int in [a, b); returns a when b <= a.
    static int Range(int a, int b);
    /// Uniform float in [0, 1].
    static float value();
    /// A point inside the unit circle, uniformly.
    static Vec2 insideUnitCircle();
    /// Raw 32-bit output.
    static uint32_t Next();
};

}  // namespace engine
