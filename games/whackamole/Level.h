#pragma once
// One level of the whack-a-mole game, as the controller's level list holds it.

namespace whackamole {

struct Level {
    /// The total score that ends this level.
    int scoreToNextLevel = 200;
    /// Seconds added to the clock when the level begins.
    float timeBonus = 5;
    /// Moles per wave in this level.
    int maximumTargets = 2;
};

}  // namespace whackamole
