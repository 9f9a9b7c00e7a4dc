#pragma once
// The wobbles a mover can add to its path: a height that follows sin(2x), or none.
#include "engine/Math.h"
#include "games/invaders/Invaders.h"

namespace engine {
class Transform;
}

namespace Invaders {

/// Adds `m_Scale` × sin(2x) + `m_YOffset` to the owner's height. The owner must outlive it
/// (movers keep it beside their own transform).
class YMovementOscillationImpl : public YMovementOscillation {
  public:
    YMovementOscillationImpl(engine::Transform* owner, float scale, float yOffset)
        : m_Owner(owner), m_Scale(scale), m_YOffset(yOffset) {}
    engine::Vec3 GetOscillation() override;

  private:
    engine::Transform* m_Owner;
    float m_Scale;
    float m_YOffset;
};

/// The owner's position unchanged.
class YIdleOscillation : public YMovementOscillation {
  public:
    explicit YIdleOscillation(engine::Transform* owner) : m_Owner(owner) {}
    engine::Vec3 GetOscillation() override;

  private:
    engine::Transform* m_Owner;
};

/// The unit vector of a heading: Left (-1, 0), Right (1, 0), Down (0, -1), Up (0, 1).
engine::Vec2 DirectionVector(MovementDirection d);

}  // namespace Invaders
