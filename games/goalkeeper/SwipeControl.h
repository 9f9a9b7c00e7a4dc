#pragma once
// Throws the keeper with a swipe: the first touch's start and end (screen pixels) and their
// times give a push on every listed body, in the swipe's direction and the harder the faster.
// Touches count only while a kick is in play and the keeper is not walking back.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Rigidbody2D;
}

namespace goalkeeper {

class GameManagerGoalkeeper;
class Goalkeeper;

class SwipeControl : public engine::Component {
  public:
    /// Swipes are measured in pixels of a screen this tall, whatever the real one is.
    static constexpr float kReferenceHeight = 1920;
    /// The fastest swipe that still adds power, reference pixels per second.
    static constexpr float kMaxSwipeSpeed = 4000;
    /// The shortest swipe duration used, seconds (a press and release in one frame).
    static constexpr float kMinInterval = 1.0f / 60.0f;

    // Set by the scene.
    std::vector<engine::Ref<engine::Rigidbody2D>> targetRigidBody;
    engine::Ref<engine::Rigidbody2D> pelvisRigidBody;
    engine::Ref<Goalkeeper> keeper;
    engine::Ref<GameManagerGoalkeeper> gm;
    /// Newtons per reference pixel per second of swipe.
    float throwForce = 0.3f;
    float xforce = 40, yforce = 40, torque = 20;

    // Run-time state.
    engine::Vec2 startPos;
    float startTime = 0;
    engine::Vec2 endPos;
    float endTime = 0;
    engine::Vec2 swipe;

    void Update() override;

    /// The force a swipe of `swipePixels` (screen pixels) over `seconds` puts on each body on
    /// a screen `screenHeight` pixels tall: swipe / interval x throwForce, in reference
    /// pixels, capped at kMaxSwipeSpeed.
    engine::Vec2 ThrowForce(engine::Vec2 swipePixels, float seconds, float screenHeight) const;
    /// Throws the keeper: it falls and every target body gets the force.
    void Throw(engine::Vec2 force);
};

}  // namespace goalkeeper
