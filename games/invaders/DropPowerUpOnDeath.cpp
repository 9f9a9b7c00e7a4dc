/*
 * While enabled, the component listens to the death event of the EnemyHealth on its own object,
 * and Drop then spawns one prefab at the enemy's x and y with z set to 0. Draw relies on the
 * weight total that Start sums once, so weights changed after that leave the total stale.
 */
#include "games/invaders/DropPowerUpOnDeath.h"

#include "engine/Engine.h"
#include "engine/Random.h"
#include "games/invaders/EnemyHealth.h"
#include "games/invaders/GameManager.h"
#include "games/invaders/Round.h"

namespace Invaders {
using namespace engine;

void DropPowerUpOnDeath::Awake() {
    m_EnemyHealth = GetComponent<EnemyHealth>();
    if (!GAME_MANAGER)
        if (GameObject* gc = GameObject::FindWithTag(Tags::GameController))
            GAME_MANAGER = gc->GetComponent<GameManager>();
}

void DropPowerUpOnDeath::Start() {
    m_TotalWeight = 0;
    for (const PowerUpSpawn& p : powerUps) m_TotalWeight += p.weight;
}

void DropPowerUpOnDeath::OnEnable() {
    if (m_EnemyHealth) m_Sub = m_EnemyHealth->onDeath().Subscribe(this, &DropPowerUpOnDeath::Drop);
}

void DropPowerUpOnDeath::OnDisable() { m_Sub.Disconnect(); }

// Walks the list, taking each weight off r until nothing is left. With weights 1 and 3 the total
// is 4: u = 0.5 gives r = 2, then 1, then -2, so entry 1 is returned.
int DropPowerUpOnDeath::Draw(float u) const {
    if (powerUps.empty()) return -1;
    float r = u * m_TotalWeight;
    for (size_t i = 0; i < powerUps.size(); ++i) {
        r -= powerUps[i].weight;
        if (r <= 0) return static_cast<int>(i);
    }
    return static_cast<int>(powerUps.size()) - 1;
}

void DropPowerUpOnDeath::Drop() {
    if (!GAME_MANAGER || powerUps.empty()) return;  // the title's backdrop drops nothing
    Round* round = GAME_MANAGER->currentRound();
    const int pick = round && round->enemiesRemaining() > 1 ? Draw(Random::value()) : 0;
    if (pick < 0) return;
    const Vec3 at = transform().position();
    Instantiate(powerUps[static_cast<size_t>(pick)].powerUpPrefab, {at.x, at.y, 0});
}

}  // namespace Invaders
