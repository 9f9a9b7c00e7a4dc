#pragma once
// Destroys every object that enters its trigger (strays that leave the floor).
#include "engine/Component.h"

namespace kungfu {

class Shredder : public engine::Component {
  public:
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace kungfu
