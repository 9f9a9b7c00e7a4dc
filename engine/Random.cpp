/*
 * Draws floats, ints and points from one process-wide generator. Each draw advances that shared
 * state, so adding or reordering calls changes later results for the same seed. Nothing locks it,
 * so concurrent callers must synchronise.
 */
#include "engine/Random.h"

#include <cmath>

namespace engine {
namespace {
// xoshiro128** : small, fast and identical on every platform (unlike std distributions).
struct Xoshiro {
    uint32_t s[4];
    static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    // An all-zero state would produce zeros forever; the mixing gives a usable state even for seed
    // 0.
    void Seed(uint64_t seed) {
        for (auto& v : s) {  // splitmix64 spreads one seed over the state
            seed += 0x9E3779B97F4A7C15ull;
            uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            v = static_cast<uint32_t>(z ^ (z >> 31));
        }
    }
    uint32_t Next() {
        const uint32_t result = Rotl(s[1] * 5, 7) * 9;
        const uint32_t t = s[1] << 9;
        s[2] ^= s[0]; s[3] ^= s[1]; s[1] ^= s[2]; s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 11);
        return result;
    }
};
Xoshiro& Gen() {
    // The fixed seed makes runs repeat even without InitState.
    static Xoshiro g = [] { Xoshiro x{}; x.Seed(0x4D55474Cu); return x; }();
    return g;
}
}  // namespace

void Random::InitState(uint64_t seed) { Gen().Seed(seed); }
uint32_t Random::Next() { return Gen().Next(); }
// Keeps 24 bits, which a float holds exactly; dividing by 2^24 - 1 makes 1 reachable.
float Random::value() { return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1); }
float Random::Range(float a, float b) { return a + (b - a) * value(); }
int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Widened first, since b - a can overflow an int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Scales without modulo: for Range(1, 7), a raw 0x80000000 gives 6 / 2 = 3, so 4.
    return static_cast<int>(a + static_cast<int64_t>((static_cast<uint64_t>(Next()) * span) >> 32));
}
Vec2 Random::insideUnitCircle() {
    const float angle = value() * 2.0f * Mathf::PI;
    // The square root evens out density by area; a plain value would crowd points towards the
    // centre.
    const float r = std::sqrt(value());
    return {std::cos(angle) * r, std::sin(angle) * r};
}

}  // namespace engine
