/*
 * Schedules its object's destruction at start, after the configured delay.
 */
#include "games/whackamole/WAMRemoveAfterTime.h"

#include "engine/Engine.h"

namespace whackamole {

void WAMRemoveAfterTime::Start() {
    engine::Destroy(&gameObject(), removeAfterTime);
}

}  // namespace whackamole
