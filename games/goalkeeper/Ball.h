#pragma once
// The ball of one kick: it waits on the penalty spot, flies to its target in the goal while it
// shrinks with the distance, drops there, and decides the kick by looking for the keeper
// ("Player" colliders) around the point where it arrived.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Rigidbody2D;
}

namespace goalkeeper {

class GameManagerGoalkeeper;
class Goal;

enum class BallStatus { ONSPOT, KICKING, BEFOREHIT, WAITFORSAVE, AFTERHIT, SAVED, GOAL, IDLE };

class Ball : public engine::Component {
  public:
    /// Layer of an arrived ball, and of a ball that went in.
    static constexpr const char* kArrivedLayer = "ballend";
    static constexpr const char* kGoalLayer = "ballendlose";
    /// The impulse that knocks a saved ball away, N·s.
    static constexpr engine::Vec2 kSavedImpulse{5, 5};

    BallStatus currentBallStatus = BallStatus::ONSPOT;
    engine::Ref<GameManagerGoalkeeper> gameManager;
    // Set by the scene.
    engine::Ref<Goal> goal;
    /// Templates of the markers left where a kick was scored or saved.
    std::string RedTarget;
    std::string GreenTarget;

    engine::Vec3 startPos{0, -2.8f, 0};
    engine::Vec3 finalPos;
    /// Flight speed, world units per second.
    float speed = 15;
    /// Radius of the save test around the arrived ball, world units.
    float ballRadius = 0.3f;
    float currentDistance = 0;
    float tempScale = 1;

    void Awake() override;
    void Start() override;
    void Update() override;

    /// Sets the target and starts the flight.
    void InitBall(float x, float y, float z);
    /// Arrival: BEFOREHIT, the ball drops (gravity 1) on the "ballend" layer.
    void DeactivateBall();
    /// BEFOREHIT becomes WAITFORSAVE.
    void SetBallHitGoal();
    /// The ball becomes AFTERHIT.
    void SetBallHitKeeper();

    /// The ball's scale at `distance` units from its target: 2 at 10, never below 0.5.
    static float ScaleAt(float distance);
    /// Whether a saved ball has left the view and goes (x below -10, or right of the screen).
    bool OffScreen() const;

  private:
    void Fly();
    void Decide();
    engine::Ref<engine::Rigidbody2D> m_rb;
};

}  // namespace goalkeeper
