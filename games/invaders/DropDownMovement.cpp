/*
 * Cycles an enemy through twitching, wind-up, dive and return, with m_CurrentDropSec choosing
 * between waiting and diving. While it is positive the enemy twitches; once it runs out,
 * m_DidBounce marks the wind-up as done and m_WrappedAround marks the jump to the top. Begin's
 * fade has to finish before Update does any of this.
 */
#include "games/invaders/DropDownMovement.h"

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "games/invaders/EnemyMoveRegister.h"
#include "games/invaders/EntryFade.h"
#include "games/invaders/InvadersView.h"

namespace Invaders {
using namespace engine;

void DropDownMovement::Awake() {
    m_SpriteRenderer = GetComponent<SpriteRenderer>();
    m_Collider2D = GetComponent<Collider2D>();
}

void DropDownMovement::Start() {
    HideForEntry(m_SpriteRenderer, m_Collider2D);
    m_CurrentDropSec = Random::Range(minMaxSecsBetweenDrop.x, minMaxSecsBetweenDrop.y);
    m_DropY = transform().position().y + 0.2f;
    EnemyMoveRegister::Ensure(*this);
}

void DropDownMovement::Begin() {
    m_StartTime = Time::time();
    StartCoroutine(EntryFade(m_SpriteRenderer, m_Collider2D, m_StartTime, 1,
                             [this] { m_ShouldUpdate = true; }));
}

void DropDownMovement::IncrementSpeed() {
    dropSpeed += dropSpeedInc;
    twitchSpeed += twitchSpeedInc;
    bounceUpSpeed += bounceUpSpeedInc;
}

void DropDownMovement::Update() {
    if (!m_ShouldUpdate) return;
    const float dt = Time::deltaTime();
    Vec3 p = transform().position();
    bool wrapped = false;
    if (p.y < -10) {
        p = {p.x, TOP, 0};
        transform().SetPosition(p);
        wrapped = true;
    }
    const float vx = ToViewport(p).x;
    if (vx < -0.05f || vx > 1.05f) {
        p = {0, TOP, 0};
        transform().SetPosition(p);
        wrapped = true;
    }
    // An enemy put back at the top skips the waiting and the wind-up and falls straight towards
    // its settle height.
    if (wrapped) {
        m_CurrentDropSec = -1;
        m_WrappedAround = true;
        m_DidBounce = true;
    }
    m_CurrentDropSec -= dt;
    if (m_CurrentDropSec > 0) {
        Vec2 twitch{Random::Range(-twitchRange, twitchRange),
                    Random::Range(-twitchRange, twitchRange)};
        // Normalizing leaves only a direction, so the step length depends on twitchSpeed alone.
        twitch = twitch.normalized() * (twitchSpeed * dt);
        p = transform().position() + Vec3(twitch.x, twitch.y, 0);
        transform().SetPosition(p);
        m_WrappedAround = false;
        m_DidBounce = false;
        // Follows the twitching, so the enemy settles near where it last waited. From y = 2 the
        // settle height is 2.2, and the wind-up climbs to 2.8 with the default bounceUpDistance.
        m_DropY = p.y + 0.2f;
        m_CurrentDropSpeed = dropSpeed;
        return;
    }
    if (!m_DidBounce && p.y < m_DropY + bounceUpDistance) {
        transform().SetPosition({p.x, p.y + bounceUpSpeed * dt, p.z});
        return;
    }
    m_DidBounce = true;
    // The dive speeds up as it goes: with dropSpeedUp at 15, it is 3 units per second faster after
    // 0.2 s.
    m_CurrentDropSpeed += dropSpeedUp * dt;
    p.y -= m_CurrentDropSpeed * dt;
    transform().SetPosition(p);
    if (p.y <= BOTTOM && !m_WrappedAround) {
        transform().SetPosition({p.x, TOP, 0});
        m_WrappedAround = true;
        return;
    }
    // The settle height counts only after the wrap, because the dive also passes it on the way
    // down. A new positive wait then brings back the twitching.
    if (m_WrappedAround && p.y <= m_DropY)
        m_CurrentDropSec = Random::Range(minMaxSecsBetweenDrop.x, minMaxSecsBetweenDrop.y);
}

}  // namespace Invaders
