#include "games/invaders/ChallengeMovement.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "games/invaders/EnemyMoveRegister.h"
#include "games/invaders/EntryFade.h"
#include "games/invaders/InvadersView.h"

namespace Invaders {
using namespace engine;

namespace {
Vec2 InvadersChallengeDir(MovementDirection d) {
    switch (d) {
        case MovementDirection::Up: return {0, 1};
        case MovementDirection::Left: return {-1, 0};
        case MovementDirection::Down: return {0, -1};
        case MovementDirection::Right: return {1, 0};
    }
    return {};
}

// Wobbles the owner's height with its x position.
class InvadersWobble : public YMovementOscillation {
  public:
    InvadersWobble(Transform* owner, float scale, float yOffset)
        : m_Owner(owner), m_Scale(scale), m_YOffset(yOffset) {}
    Vec3 GetOscillation() override {
        const Vec3 p = m_Owner->position();
        return {p.x, p.y + m_Scale * std::sin(2 * p.x) + m_YOffset, 0};
    }

  private:
    Transform* m_Owner;
    float m_Scale, m_YOffset;
};

class InvadersIdle : public YMovementOscillation {
  public:
    explicit InvadersIdle(Transform* owner) : m_Owner(owner) {}
    Vec3 GetOscillation() override { return m_Owner->position(); }

  private:
    Transform* m_Owner;
};
}  // namespace

void ChallengeMovement::Awake() {
    m_SpriteRenderer = GetComponent<SpriteRenderer>();
    m_Collider2D = GetComponent<Collider2D>();
}

void ChallengeMovement::OnEnable() {
    m_ShouldUpdate = false;
    m_BecameVisible = IsVisible(m_SpriteRenderer) && m_SpriteRenderer->color.a > 0;
}

void ChallengeMovement::Start() {
    HideForEntry(m_SpriteRenderer, m_Collider2D);
    if (oscillateY)
        m_MoveOscillation = std::make_unique<InvadersWobble>(&transform(), 0.01f, 0.0f);
    else
        m_MoveOscillation = std::make_unique<InvadersIdle>(&transform());
    EnemyMoveRegister::Ensure(*this);
}

void ChallengeMovement::Begin() {
    if (startDelay > 0)
        StartCoroutine(DelayedBegin());
    else
        Fade();
}

Routine ChallengeMovement::DelayedBegin() {
    co_await WaitForSeconds(startDelay);
    Fade();
}

void ChallengeMovement::Fade() {
    m_StartTime = Time::time();
    StartCoroutine(EntryFade(m_SpriteRenderer, m_Collider2D, m_StartTime, 1,
                             [this] { m_ShouldUpdate = true; }));
}

void ChallengeMovement::Update() {
    if (!m_ShouldUpdate) return;
    const Vec2 d = InvadersChallengeDir(moveDirection) * (moveSpeed * Time::deltaTime());
    transform().SetPosition(transform().position() + Vec3(d.x, d.y, 0));
    if (m_MoveOscillation) transform().SetPosition(m_MoveOscillation->GetOscillation());
    const bool visible = IsVisible(m_SpriteRenderer);
    if (!m_BecameVisible) {
        m_BecameVisible = visible;
    } else if (!visible) {
        m_ShouldUpdate = false;
        onEscapedWave.Invoke();
        Destroy(&gameObject());
    }
}

}  // namespace Invaders
