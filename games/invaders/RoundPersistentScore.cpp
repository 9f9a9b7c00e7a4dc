/*
 * Loads the best round on Awake and saves a higher one as soon as SetRound receives it; equal or
 * lower rounds change nothing.
 */
#include "games/invaders/RoundPersistentScore.h"

#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"

namespace Invaders {

void RoundPersistentScore::Awake() {
    engine::DontDestroyOnLoad(&gameObject());
    highestRound = engine::PlayerPrefs::GetInt(KEY, 0);
}

void RoundPersistentScore::SetRound(int round) {
    if (round <= highestRound) return;
    highestRound = round;
    engine::PlayerPrefs::SetInt(KEY, round);
    engine::PlayerPrefs::Save();
}

}  // namespace Invaders
