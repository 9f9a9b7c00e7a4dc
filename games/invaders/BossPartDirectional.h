#pragma once
// A boss part that walks a path of right-angle legs: it rests at each corner, turns a quarter
// and fires at every second corner.
#include <vector>

#include "games/invaders/BossPartImpl.h"

namespace Invaders {

class BossPartDirectional : public BossPartImpl {
  public:
    /// World units per second.
    float moveSpeed = 5;
    /// The headings of the legs, walked in a loop; an empty list never moves.
    std::vector<MovementDirection> moveDirections;
    /// Length of one leg.
    float moveOffset = 2;
    /// A corner is reached within this distance of it.
    float minDistToTarget = 0.1f;
    /// Seconds of rest at each corner.
    float pauseOnTargetReach = 0.5f;
    /// Degrees per second of the corner turn.
    float rotateSpeed = 320;
    /// Shots asked of the gun at a firing corner.
    int numOfProjectilesToRequest = 1;

    bool moving() const { return m_ShouldUpdate; }
    int currentMoveIndex() const { return m_CurrentMoveIndex; }
    engine::Vec2 currentTarget() const { return m_CurrentTarget; }
    /// Corners passed since the last shot (0 or 1).
    int projCount() const { return m_ProjCount; }

    void Awake() override;
    void Start() override;
    void Update() override;

  protected:
    void DoActivation() override { m_ShouldUpdate = true; }
    void PauseAttack() override { m_ShouldUpdate = false; }
    void ResumeAttack() override { m_ShouldUpdate = true; }

  private:
    friend class CornerWalk;
    void IncrementTarget();

    ShootRequestable* m_Shoot = nullptr;
    engine::Ref<engine::Component> m_ShootOwner;
    float m_ZRot = 0;
    engine::Vec2 m_CurrentTarget;
    bool m_SeekingNewTarget = false;
    bool m_ShouldUpdate = false;
    int m_CurrentMoveIndex = 0;
    engine::Vec3 m_CurAngle;
    bool m_Rotating = false;
    engine::Coroutine m_Turn;
    int m_ProjCount = 0;
};

}  // namespace Invaders
