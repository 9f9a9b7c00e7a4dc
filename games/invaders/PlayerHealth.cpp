/*
 * Runs the ship through death and respawn. A trigger touch or a shot ends in LostLife, which sets
 * m_Dead, pauses the guns, takes a life and hides the ship; m_Dead then turns away further hits.
 * With lives left, the ResetAfterSeconds coroutine moves the ship back, blinks it in, clears
 * m_Dead and restarts the guns. With none left m_Dead stays set and the game manager is told that
 * the game is over.
 */
#include "games/invaders/PlayerHealth.h"

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "games/invaders/AudioPlayer.h"
#include "games/invaders/BGMAudioPlayer.h"
#include "games/invaders/EnemyHealth.h"
#include "games/invaders/GameManager.h"
#include "games/invaders/ParticleBursts.h"
#include "games/invaders/PlayerItemUI.h"
#include "games/invaders/PlayerShootController.h"
#include "games/invaders/WarpingGrid.h"

namespace Invaders {
using namespace engine;

namespace {
// Compares x and y only, so depth is ignored, and edges that just meet count as overlapping.
bool Overlaps(const Bounds& a, const Bounds& b) {
    const Vec3 alo = a.min(), ahi = a.max(), blo = b.min(), bhi = b.max();
    return alo.x <= bhi.x && blo.x <= ahi.x && alo.y <= bhi.y && blo.y <= ahi.y;
}
}  // namespace

void PlayerHealth::Awake() {
    Engine& e = Engine::Get();
    m_GameManager = e.FindObjectOfType<GameManager>();
    if (GameObject* ui = GameObject::FindWithTag(Tags::LivesUI))
        m_PlayerLivesUI = ui->GetComponentInChildren<PlayerItemUI>(true);
    m_ShootController = GetComponent<PlayerShootController>();
    m_Collider = GetComponent<Collider2D>();
    m_AudioPlayer = e.FindObjectOfType<AudioPlayer>();
    m_AudioControls = e.FindObjectOfType<BGMAudioPlayer>();
    // Without a music player in the scene one is made here, so that LostLife has something to
    // fade.
    if (!m_AudioControls) {
        GameObject* bgm = e.CreateObject(Tags::BGM);
        bgm->AddComponent<AudioSource>();
        m_AudioControls = bgm->AddComponent<BGMAudioPlayer>();
    }
    m_CurrentLives = initialLives;
}

void PlayerHealth::OnEnable() { ShowSpares(m_CurrentLives - 1); }

void PlayerHealth::ShowSpares(int count) {
    if (m_PlayerLivesUI) m_PlayerLivesUI->SetItemCount(count);
}

void PlayerHealth::IncrementLives() {
    ++m_CurrentLives;
    ShowSpares(m_CurrentLives - 1);
}

void PlayerHealth::OnTriggerEnter2D(Collider2D& other) {
    if (m_Dead) return;
    GameObject& o = other.gameObject();
    if (!o.CompareTag(Tags::Enemy) && !o.CompareTag(Tags::Blackhole)) return;
    // The shield's contacts reach the ship's body too: only a touch of the hull itself counts.
    if (m_Collider && !Overlaps(m_Collider->bounds(), other.bounds())) return;
    // An object without EnemyHealth is left as it is, but the touch still costs a life.
    if (auto* h = o.GetComponent<EnemyHealth>()) h->Kill(false);
    LostLife();
}

void PlayerHealth::OnHit(int) {
    if (m_Dead) return;
    LostLife();
}

void PlayerHealth::LostLife() {
    // Contacts of the same step may report more than one hit: one life per death.
    m_Dead = true;
    if (m_ShootController) m_ShootController->PauseAll();
    --m_CurrentLives;
    if (m_AudioPlayer) m_AudioPlayer->PlayInstance(audioOnPlayerDeath);
    const Vec3 at = transform().position();
    WarpingGrid::Instance()->ApplyExplosiveForce(4, at, 3);
    SpawnExplosion(at);
    // Listeners already see the lowered life count and dead() true, while the ship's sprites and
    // collider are still on.
    OnDeath.Invoke();
    for (auto& r : spriteRenderers)
        if (r) r->SetEnabled(false);
    if (m_Collider) m_Collider->SetEnabled(false);

    if (m_CurrentLives <= 0) {
        ShowSpares(0);
        if (m_GameManager) m_GameManager->OnPlayerDeathGameOver();
        return;
    }
    if (m_AudioControls) {
        // The shares 0.4 and 0.6 make up the whole delay: 0.8 and 1.2 for the default 2 seconds.
        m_AudioControls->SetVolume(0.2f, 0.4f * secondsToRespawn);
        m_AudioControls->SetVolume(1.0f, 0.6f * secondsToRespawn);
        m_AudioControls->SetPitch(0.98f, 0.4f * secondsToRespawn);
        m_AudioControls->SetPitch(1.0f, 0.6f * secondsToRespawn);
    }
    ShowSpares(m_CurrentLives - 1);
    if (m_GameManager) m_GameManager->OnPlayerDied();
    if (gameObject().activeInHierarchy()) StartCoroutine(ResetAfterSeconds(secondsToRespawn));
}

Routine PlayerHealth::ResetAfterSeconds(float seconds) {
    co_await WaitForSeconds(seconds);
    OnPlayerDeathPreSpawn.Invoke();
    transform().SetPosition(SPAWN_POSITION);
    float blink = 0.08f;
    // The sprites start hidden, so eight toggles end hidden again and the loop below has to show
    // them. The waits shrink by a tenth each, from 0.072 s to about 0.034 s, 0.41 s in all.
    for (int i = 0; i < 8; ++i) {
        for (auto& r : spriteRenderers)
            if (r) r->SetEnabled(!r->enabled());
        blink *= 0.9f;
        co_await WaitForSeconds(blink);
    }
    for (auto& r : spriteRenderers)
        if (r) r->SetEnabled(true);
    if (m_Collider) m_Collider->SetEnabled(true);
    m_Dead = false;
    OnSpawn.Invoke();
    // BeginShooting restarts the loops of the active guns; ResumeAll then lifts the pause that
    // LostLife set on every gun, active or not.
    if (m_ShootController) {
        m_ShootController->BeginShooting();
        m_ShootController->ResumeAll();
    }
    if (m_GameManager) m_GameManager->OnPlayerRespawned();
}

void PlayerHealth::SpawnExplosion(Vec3 position) {
    SpawnHueBurst(position, {NUM_OF_PARTICLES_ON_DEATH, -1, 40, false});
}

}  // namespace Invaders
