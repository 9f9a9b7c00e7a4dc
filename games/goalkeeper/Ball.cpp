/*
 * Flies a ball to its target point and settles whether it was saved. InitBall sets the target and
 * starts KICKING, in which Update moves the ball each frame until it arrives. DeactivateBall then
 * makes it solid and sets BEFOREHIT; the next Update picks SAVED or GOAL, and the one after
 * reports that to the game manager and goes to IDLE. An idle ball is destroyed once off screen.
 * Update does nothing in ONSPOT, WAITFORSAVE or AFTERHIT, so a ball put there stays until another
 * call changes its state.
 */
#include "games/goalkeeper/Ball.h"

#include <algorithm>
#include <cmath>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "games/goalkeeper/GameManagerGoalkeeper.h"

namespace goalkeeper {

using engine::Vec2;
using engine::Vec3;

// The scale is a fifth of the distance left, but at least 0.5, so the ball shrinks as it nears the
// goal: 10 units give 2, and 2.5 or fewer give 0.5.
float Ball::ScaleAt(float distance) {
    return std::max(distance / 10.0f * 2.0f, 0.5f);
}

void Ball::Awake() {
    m_rb = GetComponent<engine::Rigidbody2D>();
}

void Ball::Start() {
    if (engine::GameObject* gm = engine::GameObject::Find("GameManagerGoalkeeper"))
        gameManager = gm->GetComponent<GameManagerGoalkeeper>();
    if (!gameManager) engine::Debug::Log("ball: no GameManagerGoalkeeper in the scene");
    ballRadius = 0.3f;
    transform().SetPosition(startPos);
}

void Ball::InitBall(float x, float y, float z) {
    finalPos = {x, y, z};
    currentBallStatus = BallStatus::KICKING;
}

void Ball::DeactivateBall() {
    currentBallStatus = BallStatus::BEFOREHIT;
    if (m_rb) m_rb->gravityScale = 1;
    const int layer = engine::LayerMask::NameToLayer(kArrivedLayer);
    // A negative number means no such layer, and the ball then keeps the one it has.
    if (layer >= 0) gameObject().layer = layer;
    // In flight the ball passes over the keeper; from here on it is solid.
    for (engine::Collider2D* c : gameObject().GetComponentsInChildren<engine::Collider2D>(true))
        c->isTrigger = false;
}

void Ball::SetBallHitGoal() {
    // Accepted only between arrival and the decision, so a call during the flight or after the
    // result changes nothing.
    if (currentBallStatus == BallStatus::BEFOREHIT) currentBallStatus = BallStatus::WAITFORSAVE;
}

void Ball::SetBallHitKeeper() {
    currentBallStatus = BallStatus::AFTERHIT;
}

bool Ball::OffScreen() const {
    const Vec3 p = transform().position();
    // The left limit is in world units and the right one in screen pixels, so without a main
    // camera only the left one applies.
    if (p.x < -10) return true;
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    const Vec3 s = cam->WorldToScreenPoint(p);
    const engine::Rect safe = engine::Screen::safeArea();
    return s.x > safe.x + safe.width;
}

void Ball::Fly() {
    const Vec3 p = transform().position();
    const Vec3 to = finalPos - p;
    const float dist = std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z);
    const float maxStep = speed * engine::Time::deltaTime();
    // The last step lands on finalPos itself, which makes the distance left exactly zero and lets
    // the equality test below detect arrival. With 2 units to go and a step of 0.5, the ball
    // covers a quarter of the way. The test for dist > 0 prevents a division by zero.
    Vec3 next = finalPos;
    if (dist > maxStep && dist > 0) next = p + to * (maxStep / dist);
    transform().SetPosition(next);
    // The flight is the ball's own; nothing it brushes on the way changes its course.
    if (m_rb) {
        m_rb->SetVelocity({});
        m_rb->SetAngularVelocity(0);
    }
    const Vec3 rest = finalPos - next;
    currentDistance = std::sqrt(rest.x * rest.x + rest.y * rest.y + rest.z * rest.z);
    if (currentDistance == 0) DeactivateBall();
    tempScale = ScaleAt(currentDistance);
    transform().SetLocalScale({tempScale, tempScale, 0});
}

void Ball::Decide() {
    // A goal is the default; one "Player" collider within ballRadius, on any layer, turns it into
    // a save.
    currentBallStatus = BallStatus::GOAL;
    const Vec3 p = transform().position();
    for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll(
             {p.x, p.y}, ballRadius, engine::Physics2D::AllLayers)) {
        if (c && c->CompareTag("Player")) {
            currentBallStatus = BallStatus::SAVED;
            break;
        }
    }
    if (currentBallStatus == BallStatus::SAVED) {
        engine::GameObject* marker =
            GreenTarget.empty() ? nullptr : engine::Instantiate(GreenTarget, {p.x, p.y, 0});
        engine::GameObject* body = gameManager ? gameManager->keeperBody.get() : nullptr;
        // As a child of the keeper's body, the marker moves along with it.
        if (marker && body) marker->transform().SetParent(&body->transform(), true);
    } else if (!RedTarget.empty()) {
        engine::Instantiate(RedTarget, {p.x, p.y, 0});
    }
}

void Ball::Update() {
    switch (currentBallStatus) {
        case BallStatus::KICKING:
            Fly();
            break;
        case BallStatus::BEFOREHIT:
            Decide();
            break;
        case BallStatus::SAVED:
            if (gameManager) gameManager->GoalSaved();
            engine::Debug::Log("saved");
            if (m_rb) m_rb->AddForce(kSavedImpulse, engine::ForceMode2D::Impulse);
            // Going to IDLE in the same frame makes the save count once; the GOAL case does
            // likewise.
            currentBallStatus = BallStatus::IDLE;
            break;
        case BallStatus::GOAL: {
            if (gameManager) gameManager->GoalScored();
            const int layer = engine::LayerMask::NameToLayer(kGoalLayer);
            if (layer >= 0) gameObject().layer = layer;
            engine::Debug::Log("goal!!");
            currentBallStatus = BallStatus::IDLE;
            break;
        }
        case BallStatus::IDLE:
            if (OffScreen()) engine::Destroy(&gameObject());
            break;
        case BallStatus::ONSPOT:
        case BallStatus::WAITFORSAVE:
        case BallStatus::AFTERHIT:
            break;
    }
}

}  // namespace goalkeeper
