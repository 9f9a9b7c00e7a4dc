/*
 * Turns a finger swipe into a push on the keeper's bodies. Update notes where and when the touch
 * began; on release, ThrowForce converts distance and duration to a force, which Throw applies.
 */
#include "games/goalkeeper/SwipeControl.h"

#include <algorithm>
#include <cmath>

#include "engine/Debug.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "games/goalkeeper/GameManagerGoalkeeper.h"
#include "games/goalkeeper/Goalkeeper.h"

namespace goalkeeper {

using engine::Vec2;

Vec2 SwipeControl::ThrowForce(Vec2 swipePixels, float seconds, float screenHeight) const {
    if (!std::isfinite(swipePixels.x) || !std::isfinite(swipePixels.y)) return {};
    const float interval = std::isfinite(seconds) ? std::max(seconds, kMinInterval) : kMinInterval;
    // Half a screen height becomes half of kReferenceHeight at any resolution; the floor of 1
    // prevents division by a zero height.
    const float toReference = kReferenceHeight / std::max(screenHeight, 1.0f);
    Vec2 v{swipePixels.x * toReference / interval, swipePixels.y * toReference / interval};
    const float speed = std::sqrt(v.x * v.x + v.y * v.y);
    // One factor for both axes keeps the direction: at twice the limit, x and y both halve.
    if (speed > kMaxSwipeSpeed) v = {v.x * kMaxSwipeSpeed / speed, v.y * kMaxSwipeSpeed / speed};
    return {v.x * throwForce, v.y * throwForce};
}

void SwipeControl::Throw(Vec2 force) {
    if (keeper) keeper->GoalkeeperFall();
    // Each body gets the full force, not a share, so listing more bodies increases the total push.
    for (const auto& rb : targetRigidBody)
        if (rb) rb->AddForce(force);
}

void SwipeControl::Update() {
    if (keeper && keeper->MovingInPosition()) return;
    if (!gm || gm->GetCurrentGameState() != GameManagerGoalkeeper::GameStatus::INROUND) return;
    if (engine::Input::touchCount() <= 0) return;
    // Only the first touch counts; other fingers are ignored.
    const engine::Touch t = engine::Input::GetTouch(0);
    if (t.phase == engine::TouchPhase::Began) {
        startTime = engine::Time::time();
        startPos = t.position;
    } else if (t.phase == engine::TouchPhase::Ended) {
        endTime = engine::Time::time();
        endPos = t.position;
        engine::Debug::Log("touch end");
        swipe = {endPos.x - startPos.x, endPos.y - startPos.y};
        Throw(ThrowForce(swipe, endTime - startTime, static_cast<float>(engine::Screen::height())));
    }
}

}  // namespace goalkeeper
