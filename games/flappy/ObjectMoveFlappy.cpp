/*
 * Shifts its object by xSpeed per physics step: at 0.05, going from 7.5 to -7.5 takes about 300
 * steps.
 */
#include "games/flappy/ObjectMoveFlappy.h"

#include "engine/Engine.h"

namespace flappy {

void ObjectMoveFlappy::FixedUpdate() {
    engine::GameObject& self = gameObject();
    if (self.destroyRequested()) return;
    const engine::Vec3 p = transform().position();
    const engine::Vec3 next{p.x - xSpeed, p.y, 0};
    transform().SetPosition(next);
    if (next.x <= kRemoveX) engine::Destroy(&self);
}

}  // namespace flappy
