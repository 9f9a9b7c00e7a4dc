/*
 * Schedules its whole object's removal once, on start, from the lifeTime set by then.
 */
#include "games/goalkeeper/RemoveAfter.h"

#include "engine/Engine.h"

namespace goalkeeper {

void RemoveAfter::Start() {
    engine::Destroy(&gameObject(), lifeTime);
}

}  // namespace goalkeeper
