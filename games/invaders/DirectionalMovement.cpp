/*
 * Adds a fade-in, shots and a way back from off screen to the walk that CornerWalk performs on
 * this object's own fields. Start hides the enemy and sets the first target; Begin fades it in
 * and, after any delayedStart, lets the walk run in Update. At each corner CornerWalk schedules
 * IncrementTarget, which picks the next leg.
 */
#include "games/invaders/DirectionalMovement.h"

#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "games/invaders/CornerWalk.h"
#include "games/invaders/EnemyMoveRegister.h"
#include "games/invaders/EntryFade.h"
#include "games/invaders/InvadersView.h"

namespace Invaders {
using namespace engine;

void DirectionalMovement::Awake() {
    m_SpriteRenderer = GetComponent<SpriteRenderer>();
    m_Collider2D = GetComponent<Collider2D>();
    m_Shoot = GetComponentInChildren<ShootRequestable>();
    // m_Shoot is a raw pointer. The same object held as a Component in a Ref shows whether it
    // still exists, so Update tests both before firing.
    m_ShootOwner = dynamic_cast<Component*>(m_Shoot);
}

void DirectionalMovement::OnEnable() {
    m_ShouldUpdate = false;
    m_SeekingNewTarget = false;
}

void DirectionalMovement::Start() {
    HideForEntry(m_SpriteRenderer, m_Collider2D);
    const Vec3 p = transform().position();
    m_StartPos = {p.x, p.y};
    m_CurrentMoveIndex = 0;
    CornerWalk::SetOff(*this);
    EnemyMoveRegister::Ensure(*this);
}

void DirectionalMovement::Begin() {
    m_StartTime = Time::time();
    StartCoroutine(EntryFade(m_SpriteRenderer, m_Collider2D, m_StartTime, 1, [this] {
        if (delayedStart > 0)
            Invoke("StartActions", delayedStart, [this] { StartActions(); });
        else
            StartActions();
    }));
}

void DirectionalMovement::Update() {
    CornerWalk::Frame(*this, m_MinDistToTarget, [this] {
        // Shots at every corner.
        if (m_Shoot && m_ShootOwner)
            for (int i = 0; i < numOfProjectilesToRequest; ++i) m_Shoot->RequestShoot();
    });
}

void DirectionalMovement::IncrementTarget() {
    CornerWalk::NextLeg(*this);
    // Too many corners in a row off screen bring it back to its start.
    const Vec3 v = ToViewport(transform().position());
    // Allows a margin of 5% of the screen on each side before a corner counts as off screen.
    if (v.x < -0.05f || v.x > 1.05f || v.y < -0.05f || v.y > 1.05f)
        ++m_OffscreenCount;
    else
        m_OffscreenCount = 0;
    // With MAX_OFFSCREEN at 3, the fourth such corner in a row triggers the return; one corner on
    // screen restarts the count.
    if (m_OffscreenCount > MAX_OFFSCREEN) {
        transform().SetPosition({m_StartPos.x, m_StartPos.y, 0});
        m_OffscreenCount = 0;
    }
}

}  // namespace Invaders
