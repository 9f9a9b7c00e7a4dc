/*
 * Keeps each enemy as a Ref to its component and as a raw RoundEnemy pointer. The Ref tells
 * whether the object still lives, and the raw pointer is dereferenced only after that check.
 */
#include "games/invaders/StationaryContainer.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "games/invaders/EnemyHealth.h"

namespace Invaders {

void StationaryContainer::AddEnemy(RoundEnemy* e) {
    // An enemy that is not also a Component is dropped silently, since its lifetime could not be
    // tracked.
    if (auto* c = dynamic_cast<engine::Component*>(e)) m_StationaryEnemies.push_back({c, e});
}

int StationaryContainer::GetEnemyCount() const {
    return static_cast<int>(std::count_if(m_StationaryEnemies.begin(), m_StationaryEnemies.end(),
                                          [](const Entry& x) { return x.owner.get() != nullptr; }));
}

std::vector<EnemyHealth*> StationaryContainer::GetAliveEnemies() const {
    std::vector<EnemyHealth*> out;
    for (const Entry& x : m_StationaryEnemies)
        if (x.owner)
            if (auto* h = x.enemy->myTransform().gameObject().GetComponent<EnemyHealth>())
                out.push_back(h);
    return out;
}

void StationaryContainer::Remove(RoundEnemy* enemy) {
    // The pointer is only compared, and entries whose owner is gone are swept out in the same
    // pass.
    std::erase_if(m_StationaryEnemies,
                  [enemy](const Entry& x) { return x.enemy == enemy || !x.owner; });
}

}  // namespace Invaders
