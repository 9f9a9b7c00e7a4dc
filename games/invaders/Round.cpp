/*
 * Runs one wave from its child enemies. Awake sorts them into counted ones, which report to this
 * round, and stationary ones, which report to a container; StartRound then sets movers and, later,
 * shooters going. Each counted death or escape lowers the count and ends in CheckRemoval, which at
 * zero kills the stationary enemies left, reports to the game manager and destroys the round.
 */
#include "games/invaders/Round.h"

#include "engine/Engine.h"
#include "games/invaders/EnemyHealth.h"
#include "games/invaders/ParticleEffector.h"
#include "games/invaders/StationaryMovement.h"

namespace Invaders {
using namespace engine;

// Registers the name that StartRound passes to Invoke.
Round::Round() { ExposeOperation("StartShooting", &Round::StartShooting); }

Round::RendererList& Round::Row(int n) {
    switch (n) {
        case 1: return enemySpritesRow1;
        case 2: return enemySpritesRow2;
        case 3: return enemySpritesRow3;
        case 4: return enemySpritesRow4;
        default: return enemySpritesRow5;
    }
}

void Round::Awake() {
    if (GameObject* gc = GameObject::FindWithTag(Tags::GameController)) {
        m_GameManager = gc->GetComponent<RoundManagement>();
        // The managers, movers and shooters are held as interface pointers, each with a Ref to its
        // component that is tested before use.
        m_GameManagerOwner = dynamic_cast<Component*>(m_GameManager);
    }
    for (EnemyMove* m : GetComponentsInChildren<EnemyMove>(true)) {
        m_EnemiesMove.push_back(m);
        m_MoveOwners.emplace_back(dynamic_cast<Component*>(m));
    }
    for (EnemyShootStatusChange* s : GetComponentsInChildren<EnemyShootStatusChange>(true)) {
        m_EnemiesShoot.push_back(s);
        m_ShootOwners.emplace_back(dynamic_cast<Component*>(s));
    }
    m_EnemyCount = 0;
    for (RoundEnemy* e : GetComponentsInChildren<RoundEnemy>(true)) {
        GameObject& o = e->myTransform().gameObject();
        // Enemies with StationaryMovement neither count towards the end of the round nor enter the
        // enemies list.
        if (o.GetComponent<StationaryMovement>()) {
            m_StationaryEnemies.AddEnemy(e);
            e->RegisterRoundOwner(&m_StationaryEnemies);
            continue;
        }
        if (auto* h = o.GetComponent<EnemyHealth>()) enemies->emplace_back(h);
        // An enemy with a ParticleEffector is not counted either, though its health is already in
        // the enemies list.
        if (!o.GetComponent<ParticleEffector>()) {
            e->RegisterRoundOwner(this);
            ++m_EnemyCount;
        } else {
            m_StationaryEnemies.AddEnemy(e);
            e->RegisterRoundOwner(&m_StationaryEnemies);
        }
    }
    m_MaxEnemies = m_EnemyCount;
}

void Round::StartRound() {
    for (size_t i = 0; i < m_EnemiesMove.size(); ++i)
        if (m_MoveOwners[i]) m_EnemiesMove[i]->Begin();
    Invoke("StartShooting", 1.0f);
}

void Round::StartShooting() {
    for (size_t i = 0; i < m_EnemiesShoot.size(); ++i)
        if (m_ShootOwners[i]) m_EnemiesShoot[i]->Begin();
}

void Round::RemoveEnemyFromRound(RoundEnemy*) {
    --m_EnemyCount;
    ++m_EnemiesKilled;
    CheckRemoval();
}

// An escape lowers the count but not the kills: of 10 enemies with 7 shot and 3 escaped, a
// challenge round reports 7 of 10.
void Round::EnemyEscapedRound(RoundEnemy*) {
    --m_EnemyCount;
    CheckRemoval();
}

void Round::CheckRemoval() {
    onEnemyRemoved.Invoke();
    if (m_EnemyCount > 0 || m_Over) return;
    // Set before the kills and reports below, so a removal they set off cannot end the round
    // twice.
    m_Over = true;
    if (m_StationaryEnemies.GetEnemyCount() > 0) {
        std::vector<EnemyHealth*> alive = m_StationaryEnemies.GetAliveEnemies();
        // Refs let the loop skip an enemy that is already gone when its turn comes.
        std::vector<Ref<EnemyHealth>> keep(alive.begin(), alive.end());
        for (auto it = keep.rbegin(); it != keep.rend(); ++it)
            if (*it) (*it)->Kill(false);
    }
    if (m_GameManagerOwner && m_GameManager) {
        if (roundType == RoundType::Challenge)
            m_GameManager->OnChallengeRoundOver(m_EnemiesKilled, m_MaxEnemies);
        else
            m_GameManager->OnRoundOver();
    }
    Destroy(&gameObject());
}

}  // namespace Invaders
