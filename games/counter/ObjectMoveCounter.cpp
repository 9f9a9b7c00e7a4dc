/*
 * Steps the character's local x by speed each frame, keeping y and z, until its destruction has
 * been requested.
 */
#include "games/counter/ObjectMoveCounter.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace counter {

void ObjectMoveCounter::Update() {
    if (gameObject().destroyRequested()) return;
    engine::Vec3 p = transform().localPosition();
    p.x += moveLeftToRight ? speed : -speed;
    transform().SetLocalPosition(p);
}

}  // namespace counter
