/*
 * Reduces the goal's collider to a rectangle at start and later draws shot targets from it.
 * GetRandomPosition reads what Start stored, so Start must run first, and a goal moved afterwards
 * keeps its old target area.
 */
#include "games/goalkeeper/Goal.h"

#include <string>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/physics/Collider2D.h"

namespace goalkeeper {
namespace {

std::string GoalVecText(engine::Vec3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           ")";
}

// Uniform in [lo + margin, hi - margin]; the middle when the range is narrower than that.
float GoalInset(float lo, float hi, float margin) {
    // From 0 to 5 with margin 0.6 the draw is between 0.6 and 4.4. From 0 to 1 the limits cross,
    // 0.6 against 0.4, and the result is 0.5.
    const float a = lo + margin, b = hi - margin;
    if (a > b) return (lo + hi) / 2;
    return engine::Random::Range(a, b);
}

}  // namespace

void Goal::Start() {
    auto* col = GetComponent<engine::Collider2D>();
    if (!col) {
        engine::Debug::Log("Goal on " + name() + ": no collider; targets at its position");
        m_Center = transform().position();
        // With no size GoalInset returns the middle on both axes, so with a positive ballRadius
        // every shot goes to this point.
        m_Size = {};
    } else {
        const engine::Bounds b = col->bounds();
        m_Center = b.center;
        m_Size = b.size;
    }
    m_Min = m_Center - m_Size * 0.5f;
    m_Max = m_Center + m_Size * 0.5f;
    engine::Debug::Log("Collider Center : " + GoalVecText(m_Center));
    engine::Debug::Log("Collider Size : " + GoalVecText(m_Size));
    engine::Debug::Log("Collider bound Minimum : " + GoalVecText(m_Min));
    engine::Debug::Log("Collider bound Maximum : " + GoalVecText(m_Max));
}

engine::Vec3 Goal::GetRandomPosition() const {
    engine::Debug::Log("get random mx: " + GoalVecText(m_Min));
    return {GoalInset(m_Min.x, m_Max.x, ballRadius), GoalInset(m_Min.y, m_Max.y, ballRadius), 0};
}

}  // namespace goalkeeper
