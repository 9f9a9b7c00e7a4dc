/*
 * Runs the attack on one clock, m_CurrentDropDownTime: below timeToDropDown the part follows the
 * player and fires, from then on it winds up and falls. Tracking rewrites the dive's state every
 * frame, so a dive starts from fresh values. DropStep ends the cycle by zeroing the clock, which
 * sends the next Update back to tracking.
 */
#include "games/invaders/BossPartDropDown.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace Invaders {
using namespace engine;

void BossPartDropDown::Awake() {
    BossPartImpl::Awake();
    m_Shoots = GetComponentsInChildren<ShootRequestable>();
    m_ShootOwners.clear();
    // Kept parallel to m_Shoots: entry i here guards the raw pointer at index i there.
    for (ShootRequestable* s : m_Shoots) m_ShootOwners.emplace_back(dynamic_cast<Component*>(s));
    m_Player = GameObject::FindWithTag(Tags::Player);
}

void BossPartDropDown::DoActivation() {
    timeToDropDown = Random::Range(minMaxTimeToDropDown.x, minMaxTimeToDropDown.y);
    m_ShouldUpdate = true;
}

void BossPartDropDown::Update() {
    if (!m_ShouldUpdate) return;
    const float dt = Time::deltaTime();
    m_CurrentDropDownTime += dt;
    const Vec3 p = transform().position();
    if (m_CurrentDropDownTime < timeToDropDown) {
        // Tracking: an easing follow of the player's x.
        float x = p.x;
        if (m_Player) x += (m_Player->transform().position().x - p.x) * horMoveSpeed * dt;
        transform().SetPosition({x, p.y, p.z});
        m_WrappedAround = false;
        m_DidBounce = false;
        // The dive ends on the first frame at or below this mark. From y 3 the mark is 3.2, and
        // with bounceUpDistance 0.6 the wind-up climbs to 3.8.
        m_DropY = p.y + 0.2f;
        m_CurrentDropSpeed = dropSpeed;
        m_CurrentShootSec += dt;
        if (m_CurrentShootSec >= secDelayBetweenProjShoot) {
            for (size_t i = 0; i < m_Shoots.size(); ++i)
                if (m_ShootOwners[i]) m_Shoots[i]->RequestShoot();
            m_CurrentShootSec = 0;
        }
        return;
    }
    // Diving: the wind-up first, then the fall.
    if (!m_DidBounce && p.y < m_DropY + bounceUpDistance) {
        transform().SetPosition({p.x, p.y + bounceUpSpeed * dt, p.z});
        return;
    }
    m_DidBounce = true;
    DropStep(dt);
}

void BossPartDropDown::DropStep(float dt) {
    m_CurrentDropSpeed += dropSpeedUp * dt;
    Vec3 p = transform().position();
    p.y -= m_CurrentDropSpeed * dt;
    transform().SetPosition(p);
    if (p.y <= BOTTOM && !m_WrappedAround) {
        transform().SetPosition({p.x, TOP, 0});
        m_WrappedAround = true;
        return;
    }
    // The fall also passes m_DropY on its way down, so only a part that has already wrapped may
    // end the dive here.
    if (m_WrappedAround && p.y <= m_DropY) {
        // Back at its height: tracking again, for a new while.
        m_CurrentDropDownTime = 0;
        timeToDropDown = Random::Range(minMaxTimeToDropDown.x, minMaxTimeToDropDown.y);
    }
}

}  // namespace Invaders
