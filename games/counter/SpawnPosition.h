#pragma once
// A spawn point at a side of the street: which way the characters that start here walk.
#include "engine/Component.h"

namespace counter {

class SpawnPosition : public engine::Component {
  public:
    /// Characters from here walk to the right (true) or to the left, facing left (false).
    bool DirectionLeftToRight = true;
};

}  // namespace counter
