#pragma once
// Which way the fighter, an attacker or a movement zone faces.

namespace kungfu {

enum class MOVE { LEFT = 0, RIGHT = 1 };

}  // namespace kungfu
