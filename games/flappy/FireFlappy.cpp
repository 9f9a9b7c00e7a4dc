/*
 * Each enabling sets a fresh deadline in game time, which the fixed steps compare against the
 * clock.
 */
#include "games/flappy/FireFlappy.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace flappy {

void FireFlappy::OnEnable() {
    hideTime = engine::Time::time() + kFlashSeconds;
}

void FireFlappy::FixedUpdate() {
    if (engine::Time::time() > hideTime) gameObject().SetActive(false);
}

}  // namespace flappy
