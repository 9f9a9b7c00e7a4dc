/*
 * Each state supplies a unit direction and judges from the owner's position when its leg is done.
 * The sideways states stop at the screen bounds, while the downward one measures from where Enter
 * found the owner, so Enter must run before its completion test.
 */
#pragma once
// The step states of the left / down / right / down cycle walked by the step movers.
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "games/invaders/Invaders.h"
#include "games/invaders/ScreenBounds.h"

namespace Invaders {

class MoveLeft : public MovementState {
  public:
    explicit MoveLeft(ScreenBounds* bounds) : m_Bounds(bounds) {}
    void Enter(engine::Transform&) override {}
    engine::Vec2 NextMove() override { return {-1, 0}; }
    bool CompletedMove(engine::Transform& owner) override {
        // The x of the horizontal bounds is the left limit and its y the right one. Without bounds
        // the leg never completes.
        return m_Bounds && owner.position().x <= m_Bounds->GetHorizontalBounds().x;
    }

  private:
    engine::Ref<ScreenBounds> m_Bounds;
};

class MoveRight : public MovementState {
  public:
    explicit MoveRight(ScreenBounds* bounds) : m_Bounds(bounds) {}
    void Enter(engine::Transform&) override {}
    engine::Vec2 NextMove() override { return {1, 0}; }
    bool CompletedMove(engine::Transform& owner) override {
        return m_Bounds && owner.position().x >= m_Bounds->GetHorizontalBounds().y;
    }

  private:
    engine::Ref<ScreenBounds> m_Bounds;
};

class MoveDown : public MovementState {
  public:
    explicit MoveDown(engine::Vec2 targetOffset) : m_TargetOffset(targetOffset) {}
    void Enter(engine::Transform& owner) override {
        // From y = 5 an offset of -1 ends the leg at 4; a zero or positive offset completes it
        // immediately. The x part is never tested.
        m_TargetPos = engine::Vec2(owner.position()) + m_TargetOffset;
    }
    engine::Vec2 NextMove() override { return {0, -1}; }
    bool CompletedMove(engine::Transform& owner) override {
        return owner.position().y <= m_TargetPos.y;
    }

  private:
    engine::Vec2 m_TargetOffset;
    engine::Vec2 m_TargetPos;
};

}  // namespace Invaders
