#pragma once
// A boss part that breaks away as a ship of its own: it flies straight, bounces off the walls
// around the play area and, once it has left the screen past a wall, dies.
#include "engine/Math.h"
#include "engine/physics/Physics2D.h"
#include "games/invaders/BossPartImpl.h"

namespace engine {
class Collider2D;
}

namespace Invaders {

class EnemyHealth;
class Rotate;

class BossPartSeperateShip : public BossPartImpl {
  public:
    /// World units per second (after the first bounce exactly; before it a little more).
    float moveSpeed = 10;
    /// The layers of the walls the bounce ray looks for.
    int hitMask = engine::Physics2D::DefaultRaycastLayers;
    static constexpr float MIN_INITIAL_VECTOR_VALUE = 0.6f;
    /// Length of the bounce ray.
    static constexpr float RAY_LENGTH = 20;

    bool moving() const { return m_ShouldUpdate; }
    engine::Vec2 currentDirection() const { return m_CurrentDirection; }
    void SetCurrentDirection(engine::Vec2 d) { m_CurrentDirection = d; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

  protected:
    void DoActivation() override;
    void PauseAttack() override { m_ShouldUpdate = false; }
    void ResumeAttack() override { m_ShouldUpdate = true; }

  private:
    bool m_ShouldUpdate = false;
    engine::Vec2 m_CurrentDirection;
    engine::Ref<Rotate> m_Rotate;
    engine::Ref<EnemyHealth> m_Health;
};

}  // namespace Invaders
