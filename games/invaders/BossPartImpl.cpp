/*
 * Takes a boss part from hidden to attacking. Start makes it transparent and turns its colliders
 * off, Begin fades it in, and Activate runs the delay, the blink and then the variant's
 * DoActivation. A dying part calls Activate on its successor, so death events move the chain
 * along. The player's death and spawn events set a flag that holds back the warning.
 */
#include "games/invaders/BossPartImpl.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "games/invaders/AudioPlayer.h"
#include "games/invaders/EnemyMoveRegister.h"
#include "games/invaders/EntryFade.h"
#include "games/invaders/Extensions.h"
#include "games/invaders/PlayerHealth.h"

namespace Invaders {
using namespace engine;

void BossPartImpl::Awake() {
    m_Health = GetComponent<HitDeathInvoker>();
    m_HealthOwner = dynamic_cast<Component*>(m_Health);
    m_SpriteRenderer = GetComponent<SpriteRenderer>();
    m_Colliders.clear();
    for (Collider2D* c : gameObject().GetComponents<Collider2D>()) m_Colliders.emplace_back(c);
    // The reference is static, so one successful lookup serves the other parts too.
    if (!PLAYER_HEALTH)
        if (GameObject* player = GameObject::FindWithTag(Tags::Player))
            PLAYER_HEALTH = player->GetComponent<PlayerHealth>();
}

void BossPartImpl::Start() {
    SetCollidersEnabled(false);
    if (m_SpriteRenderer) m_SpriteRenderer->color = m_SpriteRenderer->color.WithAlpha(0);
    EnemyMoveRegister::Ensure(*this);
}

void BossPartImpl::OnEnable() {
    if (m_Health && m_HealthOwner) {
        m_DeathSub = m_Health->onDeath().Subscribe(this, &BossPartImpl::OnPartDeath);
        m_HitSub = m_Health->onHit().Subscribe(this, &BossPartImpl::OnPartHit);
    }
    if (PLAYER_HEALTH) {
        // The events report only changes, so a part enabled while the player is already dead must
        // read the present state here.
        m_WaitingForPlayerToSpawn = PLAYER_HEALTH->dead();
        m_PlayerDeathSub = PLAYER_HEALTH->OnDeath.Subscribe(this, &BossPartImpl::OnPlayerDeath);
        m_PlayerSpawnSub = PLAYER_HEALTH->OnSpawn.Subscribe(this, &BossPartImpl::OnPlayerSpawn);
    }
}

void BossPartImpl::OnDisable() {
    m_DeathSub.Disconnect();
    m_HitSub.Disconnect();
    m_PlayerDeathSub.Disconnect();
    m_PlayerSpawnSub.Disconnect();
}

void BossPartImpl::SetCollidersEnabled(bool on) {
    for (auto& c : m_Colliders)
        if (c) c->SetEnabled(on);
}

void BossPartImpl::Begin() {
    m_StartTime = Time::time();
    // The fade leaves the colliders off: a part is invulnerable until it is activated.
    StartCoroutine(EntryFade(m_SpriteRenderer, nullptr, m_StartTime, 1, [this] {
        if (isFirst) Activate();
    }));
}

void BossPartImpl::Pause() {
    m_Paused = true;
    PauseAttack();
}

void BossPartImpl::Resume() {
    m_Paused = false;
    // A part still waiting for its turn only has its flag cleared; calling the variant here would
    // let it attack while its colliders are off.
    if (m_HasBeenActivated) ResumeAttack();
}

void BossPartImpl::Activate() {
    m_Activation = StartCoroutine(ActivationRoutine());
}

Routine BossPartImpl::ActivationRoutine() {
    co_await WaitForSeconds(ACTIVATION_DELAY);
    // No warning while the player is away: the blink waits for the ship to come back.
    if (m_WaitingForPlayerToSpawn)
        co_await WaitUntil([this] { return !m_WaitingForPlayerToSpawn; });
    if (audioOnWarning)
        if (Camera* cam = Camera::main())
            if (auto* audio = cam->GetComponent<AudioPlayer>()) audio->PlayInstance(audioOnWarning);
    // With a step of 0.09 the loop toggles twelve times: eleven leave 0.01, the twelfth gives
    // -0.08 and ends it after about 1.08 seconds.
    float countdown = 1;
    do {
        countdown -= BLINK_STEP;
        if (m_SpriteRenderer) m_SpriteRenderer->SetEnabled(!m_SpriteRenderer->enabled());
        co_await WaitForSeconds(BLINK_STEP);
    } while (countdown > 0);
    // An odd number of toggles would leave the sprite hidden, so it is shown explicitly whatever
    // BLINK_STEP is.
    if (m_SpriteRenderer) m_SpriteRenderer->SetEnabled(true);
    SetCollidersEnabled(true);
    m_HasBeenActivated = true;
    // Called even when paused, because Resume later calls only ResumeAttack and would miss
    // start-up work done here, such as a variant's coroutine.
    DoActivation();
    // Paused meanwhile (the pause menu, the player's death): the attack waits for Resume.
    if (m_Paused) PauseAttack();
}

void BossPartImpl::OnPartDeath() {
    if (next) next->Activate();
}

void BossPartImpl::OnPartHit() {
    Extensions::DoDamageFlash(m_SpriteRenderer.get());
}

}  // namespace Invaders
