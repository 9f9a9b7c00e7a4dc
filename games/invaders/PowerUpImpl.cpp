/*
 * Gives a power-up its life cycle: it waits, starts flashing at flashTime and is destroyed at
 * maxTimeAlive unless Perform takes it first. Update advances the age that Flash reads, and both
 * hold while the game is paused. The pause handler is kept in a shared field and looked up only
 * while that is empty.
 */
#include "games/invaders/PowerUpImpl.h"

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "games/invaders/PauseHandler.h"
#include "games/invaders/PlayerShoot.h"
#include "games/invaders/PointPopUpUI.h"
#include "games/invaders/PowerUpParticleExplosion.h"

namespace Invaders {
using namespace engine;

PauseHandler* FindPauseHandler() {
    if (GameObject* ui = GameObject::FindWithTag(Tags::UI))
        if (auto* p = ui->GetComponentInChildren<PauseHandler>(true)) return p;
    return Engine::Get().FindObjectOfType<PauseHandler>();
}

// Searches two levels only: the first child tagged ShootModules, then its direct children. The
// result is null when either tag is missing.
PlayerShoot* FindMainGun(Transform& player) {
    for (Transform* c : player.children()) {
        if (!c->gameObject().CompareTag(Tags::ShootModules)) continue;
        for (Transform* g : c->children())
            if (g->gameObject().CompareTag(Tags::MainShootModule))
                return g->gameObject().GetComponent<PlayerShoot>();
        return nullptr;
    }
    return nullptr;
}

bool PowerUpImpl::Paused() { return PAUSE_HANDLER && PAUSE_HANDLER->isPaused; }
bool PowerUpImpl::NotPaused() { return !Paused(); }

void PowerUpImpl::Awake() {
    m_Renderer = GetComponent<SpriteRenderer>();
    if (!m_Renderer) m_Renderer = GetComponentInChildren<SpriteRenderer>(true);
    if (!PAUSE_HANDLER) PAUSE_HANDLER = FindPauseHandler();
}

void PowerUpImpl::Start() {
    m_CurrentTimeAlive = 0;
    if (!PARTICLE_EXPLOSION) PARTICLE_EXPLOSION = std::make_unique<PowerUpParticleExplosion>();
    m_FlashingRunning = true;
    StartCoroutine(Flash());
}

void PowerUpImpl::Update() {
    if (Paused()) return;
    m_CurrentTimeAlive += Time::deltaTime();
    if (m_CurrentTimeAlive >= maxTimeAlive) {
        m_FlashingRunning = false;
        Destroy(&gameObject());
    }
}

Routine PowerUpImpl::Flash() {
    while (m_FlashingRunning) {
        if (Paused()) co_await WaitUntil(NotPaused);
        if (m_CurrentTimeAlive >= flashTime) {
            if (m_Renderer) m_Renderer->SetEnabled(!m_Renderer->enabled());
            co_await WaitForSeconds(timeBetweenFlashes);
            // Each wait is 2% shorter than the last, so after about 35 toggles it has halved.
            timeBetweenFlashes *= 0.98f;
        } else {
            // Before flashTime the loop yields once a frame; without this it would never give
            // control back.
            co_await NextFrame();
        }
    }
}

void PowerUpImpl::Perform(Transform& player) {
    if (gameObject().destroyRequested()) return;  // taken already this frame
    // The effect comes first, and the burst and message read the position before the object is
    // handed to Destroy.
    Apply(player);
    if (PARTICLE_EXPLOSION)
        PARTICLE_EXPLOSION->Spawn(transform().position(), numOfParticlesToSpawn, particleColour);
    ShowMessage(Message());
    Destroy(&gameObject());
}

void PowerUpImpl::ShowMessage(const std::string& msg) {
    // Looked up at the first message and kept; without a pop-up display the message is dropped.
    if (!POINTS_FACTORY)
        if (GameObject* ui = GameObject::FindWithTag(Tags::PointsUI))
            POINTS_FACTORY = ui->GetComponentInChildren<PointPopUpUI>(true);
    if (POINTS_FACTORY) POINTS_FACTORY->ShowTextAtPosition(msg, transform().position());
}

}  // namespace Invaders
