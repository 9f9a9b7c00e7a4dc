#pragma once
// The plain records of a people counter game: a wave of characters and a round of three
// waves with its walking speed range.
#include <array>

namespace counter {

/// One wave: how many characters walk, how many of them are good (wear a face) and bad.
struct Wave {
    /// Characters in the wave.
    int MaxChars = 0;
    /// Good characters: the first NumGood spawned.
    int NumGood = 0;
    /// Bad characters: MaxChars - NumGood.
    int NumBad = 0;

    Wave() = default;
    Wave(int numChars, int NumG, int NumB) : MaxChars(numChars), NumGood(NumG), NumBad(NumB) {}
};

/// One round: the speed range of its walkers (world units per frame) and its three waves.
struct GameRound {
    float MinSpeed = 0;
    float MaxSpeed = 0;
    std::array<Wave, 3> Waves{};

    GameRound() = default;
    GameRound(float min, float max) : MinSpeed(min), MaxSpeed(max) {}
};

}  // namespace counter
