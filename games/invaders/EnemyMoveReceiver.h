#pragma once
// A member of a vertical group: takes the group's steps.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Transform.h"

namespace Invaders {

class EnemyMoveReceiver : public engine::Component {
  public:
    void DoMove(engine::Vec2 move) {
        transform().SetPosition(transform().position() + engine::Vec3(move.x, move.y, 0));
    }
};

}  // namespace Invaders
