#pragma once
// An enemy that stays where it was placed. Rounds do not wait for such enemies to die.
#include "engine/Component.h"
#include "engine/Object.h"
#include "games/invaders/Invaders.h"

namespace engine {
class SpriteRenderer;
class Collider2D;
}  // namespace engine

namespace Invaders {

class StationaryMovement : public engine::Component, public EnemyMove {
  public:
    void Begin() override;
    void Pause() override {}
    void Resume() override {}

    void Awake() override;
    void Start() override;

  private:
    engine::Ref<engine::SpriteRenderer> m_SpriteRenderer;
    engine::Ref<engine::Collider2D> m_Collider2D;
    float m_StartTime = 0;
};

}  // namespace Invaders
