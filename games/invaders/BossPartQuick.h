#pragma once
// A boss part that dashes sideways, stops at its firing point, fires, and dashes on, wrapping
// around the screen: one volley per crossing.
#include <vector>

#include "engine/Math.h"
#include "games/invaders/BossPartImpl.h"
#include "games/invaders/SidewaysDash.h"

namespace Invaders {

class BossPartQuick : public BossPartImpl {
  public:
    /// Left or Right; other headings stand still.
    MovementDirection movementDirection = MovementDirection::Left;
    /// World units per second.
    float moveSpeed = 10;
    /// World x of the firing point.
    float xShootPosition = 0;
    /// Seconds the part stands still after a volley.
    float delayBeforeMoving = 0.5f;
    /// World x at which a dash wraps to the other side (fixed camera).
    static constexpr float WRAP_X = SidewaysDash::WRAP_X;

    bool moving() const { return m_ShouldUpdate; }
    /// Standing at the firing point after a volley.
    bool shooting() const { return m_Shooting; }
    /// A volley has been fired on this crossing.
    bool wrapAroundRequired() const { return m_WrapAroundRequired; }

    void Awake() override;
    void Start() override;
    void Update() override;

  protected:
    void DoActivation() override { m_ShouldUpdate = true; }
    void PauseAttack() override { m_ShouldUpdate = false; }
    void ResumeAttack() override { m_ShouldUpdate = true; }

  private:
    /// Left and Right only.
    static engine::Vec2 MOVE_DIR_LOOKUP(MovementDirection d) { return SidewaysDash::Direction(d); }
    engine::Routine Shoot();

    bool m_ShouldUpdate = false;
    engine::Vec2 m_MoveDir;
    std::vector<ShootRequestable*> m_Shoots;
    std::vector<engine::Ref<engine::Component>> m_ShootOwners;
    bool m_Shooting = false;
    bool m_WrapAroundRequired = false;
};

}  // namespace Invaders
