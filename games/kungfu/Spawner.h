#pragma once
// A spawn point: each frame, for each attacker template in turn, creates an attacker here
// (a child of "Attackers") with probability frame duration / the template's seenEverySeconds.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace kungfu {

class MainGame;

class Spawner : public engine::Component {
  public:
    /// Attacker template names; each template's Attacker gives its seenEverySeconds.
    std::vector<std::string> attackerPrefabArray;

    engine::Ref<engine::GameObject> _coreWorld;
    engine::Ref<MainGame> _mainGame;

    void Start() override;
    void Update() override;

    /// The mean seconds between appearances of template `name` (read once from a built
    /// copy of the template and kept); 0 when the template has no Attacker.
    static float SeenEverySeconds(const std::string& name);
    /// Forgets the values read from templates (templates may be registered anew).
    static void ClearTemplateCache();
};

}  // namespace kungfu
