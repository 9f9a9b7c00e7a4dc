/*
 * Lowers an item by a fixed amount in each physics step until PlayerScript sets stopMove, then
 * adds up frame time towards its removal.
 */
#include "games/chef/ObjectMove.h"

#include "engine/Engine.h"
#include "engine/Time.h"
#include "games/chef/GameManager.h"

namespace chef {

void ObjectMove::FixedUpdate() {
    engine::GameObject& self = gameObject();
    if (self.destroyRequested()) return;
    engine::Vec3 p = transform().position();
    // Tested before moving, so an item just above the line takes one more step.
    if (p.y <= kRemoveHeight) {
        // Only uncaught food counts as lost; a missed item with another tag just disappears.
        if (!stopMove && self.CompareTag("Food"))
            if (auto* gm = self.engine().FindObjectOfType<GameManager>()) ++gm->lostFood;
        engine::Destroy(&self);
        return;
    }
    if (stopMove) return;
    transform().SetPosition({p.x, p.y - kStepFall, 0});
}

void ObjectMove::Update() {
    if (!stopMove || gameObject().destroyRequested()) return;
    lastTime += engine::Time::deltaTime();
    if (lastTime > kCaughtSeconds) engine::Destroy(&gameObject());
}

}  // namespace chef
