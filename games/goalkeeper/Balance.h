#pragma once
// Keeps one body part of the keeper upright while the keeper stands: each frame it turns the
// part a fraction of the way to its target rotation (spun there by the next physics step). The
// class-wide `standing` switches every part at once (off when the keeper is thrown, on when it
// stands up).
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Rigidbody2D;
}

namespace goalkeeper {

class Balance : public engine::Component {
  public:
    // Set by the scene.
    /// The rotation the part returns to, degrees.
    float targetRotation = 0;
    /// How fast it returns: the fraction of the way turned per second.
    float force = 10;
    /// The part's body (its own Rigidbody2D when unset).
    engine::Ref<engine::Rigidbody2D> rb;

    /// Shared by every Balance: true while the keeper stands.
    static bool standing;

    /// The shortest signed turn from `from` to `to`, degrees in (-180, 180].
    static float DeltaAngle(float from, float to);

    void Awake() override;
    void Update() override;
};

}  // namespace goalkeeper
