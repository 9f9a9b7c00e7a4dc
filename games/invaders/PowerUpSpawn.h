#pragma once
// One entry of an enemy's drop list: a power-up template and its weight.
#include <string>

namespace Invaders {

struct PowerUpSpawn {
    std::string powerUpPrefab;
    float weight = 1;
};

}  // namespace Invaders
