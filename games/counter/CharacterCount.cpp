#include "games/counter/CharacterCount.h"

#include "engine/Engine.h"
#include "engine/physics/Collider2D.h"
#include "games/counter/GameManagerCounter.h"

namespace counter {

void CharacterCount::Start() {
    if (engine::GameObject* o = engine::GameObject::Find(kManagerName))
        gm = o->GetComponent<GameManagerCounter>();
}

void CharacterCount::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject& self = gameObject();
    // Two edges touched in one step still take the character off once.
    if (self.destroyRequested() || !other.gameObject().CompareTag("Bound")) return;
    if (gm) gm->NumberCharsOnScreen -= 1;
    engine::Destroy(&self);
}

}  // namespace counter
