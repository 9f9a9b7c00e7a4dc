#pragma once
// The entry fade of one formation member, started by its formation's mover.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class SpriteRenderer;
class Collider2D;
}  // namespace engine

namespace Invaders {

class SpriteFadeIn : public engine::Component {
  public:
    bool finished() const { return m_Finished; }
    /// Clears finished and fades the member in to `maxAlpha`.
    void StartFadeIn(float maxAlpha);

    void Awake() override;
    void Start() override;

  private:
    bool m_Finished = false;
    float m_StartTime = 0;
    engine::Ref<engine::SpriteRenderer> m_SpriteRenderer;
    engine::Ref<engine::Collider2D> m_Collider2D;
};

}  // namespace Invaders
