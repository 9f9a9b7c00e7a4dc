#pragma once
// Runs timed routines on the object that carries it, for class-wide code that has no component
// of its own to run them on.
#include "engine/Component.h"

namespace Invaders {

class CoroutineHandler : public engine::Component {
  public:
    engine::Coroutine RunCoroutine(engine::Routine routine) {
        return StartCoroutine(std::move(routine));
    }
};

}  // namespace Invaders
