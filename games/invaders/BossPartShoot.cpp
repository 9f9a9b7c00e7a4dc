/*
 * Has no motion or timing of its own: activation, pause and resume are passed on to the EnemyShoot
 * components collected in Awake.
 */
#include "games/invaders/BossPartShoot.h"

#include "games/invaders/EnemyShoot.h"
#include "games/invaders/Projectile.h"

namespace Invaders {
using namespace engine;

void BossPartShoot::Awake() {
    BossPartImpl::Awake();
    m_EnemyShoots.clear();
    for (EnemyShoot* s : GetComponentsInChildren<EnemyShoot>(true)) m_EnemyShoots.emplace_back(s);
}

void BossPartShoot::Start() {
    // The round's general start of shooting must not start the guns: activation does.
    for (auto& s : m_EnemyShoots)
        if (s) s->StopActivation();
    BossPartImpl::Start();
}

void BossPartShoot::DoActivation() {
    for (auto& s : m_EnemyShoots)
        if (s) s->Begin();
}

// May arrive before DoActivation, since the base forwards a Pause at any stage; the guns then get
// Pause before their Begin.
void BossPartShoot::PauseAttack() {
    for (auto& s : m_EnemyShoots)
        if (s) s->Pause();
}

void BossPartShoot::ResumeAttack() {
    for (auto& s : m_EnemyShoots)
        if (s) s->Resume();
}

}  // namespace Invaders
