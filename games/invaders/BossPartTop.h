#pragma once
// A boss part that bounces around the screen like a spinning top, swinging to and fro while
// its guns spray shots along their own headings.
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics/Physics2D.h"
#include "games/invaders/BossPartImpl.h"

namespace engine {
class Collider2D;
}

namespace Invaders {

class EnemyShoot;

class BossPartTop : public BossPartImpl {
  public:
    /// World units per second (after the first bounce exactly).
    float moveSpeed = 5;
    /// The layers of the walls the bounce ray looks for.
    int hitMask = engine::Physics2D::DefaultRaycastLayers;
    /// Radians per second of the swing's sine.
    float rotateSpeed = 5;
    static constexpr float MIN_INITIAL_VECTOR_VALUE = 0.6f;
    /// Length of the bounce ray.
    static constexpr float RAY_LENGTH = 2;

    bool moving() const { return m_ShouldUpdate; }
    engine::Vec2 currentDirection() const { return m_CurrentDirection; }
    void SetCurrentDirection(engine::Vec2 d) { m_CurrentDirection = d; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

  protected:
    void DoActivation() override;
    void PauseAttack() override { m_ShouldUpdate = false; }
    void ResumeAttack() override { m_ShouldUpdate = true; }

  private:
    engine::Routine Swing(float degrees);

    std::vector<engine::Ref<EnemyShoot>> m_EnemyShoots;
    bool m_ShouldUpdate = false;
    engine::Vec2 m_CurrentDirection;
};

}  // namespace Invaders
