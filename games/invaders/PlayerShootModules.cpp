/*
 * Switches every module off at Start, then turns on one inactive module per call, searching round
 * the list from the last one enabled.
 */
#include "games/invaders/PlayerShootModules.h"

#include "engine/GameObject.h"

namespace Invaders {

void PlayerShootModules::Start() {
    for (auto& m : shootModules)
        if (m) m->SetActive(false);
}

int PlayerShootModules::GetNumberOfActionableModules() const {
    int n = 0;
    for (auto& m : shootModules)
        if (m && !m->activeSelf()) ++n;
    return n;
}

void PlayerShootModules::EnableNewModule() {
    const int count = static_cast<int>(shootModules.size());
    for (int k = 0; k < count; ++k) {
        // With three modules and index 1 the search tries 1, 2, 0, so it visits each slot once.
        const int i = (m_CurrentModuleIndex + k) % count;
        engine::GameObject* m = shootModules[static_cast<size_t>(i)].get();
        if (m && !m->activeSelf()) {
            m_CurrentModuleIndex = i;
            m->SetActive(true);
            return;
        }
    }
}

}  // namespace Invaders
