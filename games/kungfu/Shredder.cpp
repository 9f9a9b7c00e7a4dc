/*
 * Removes whatever enters the trigger by destroying the collider's whole game object.
 */
#include "games/kungfu/Shredder.h"

#include "engine/Engine.h"
#include "engine/physics/Collider2D.h"

namespace kungfu {

void Shredder::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::Destroy(&other.gameObject());
}

}  // namespace kungfu
