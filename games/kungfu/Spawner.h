#pragma once
// A spawn point: each frame, for each attacker template in turn, creates an attacker here
// (a child of "Attackers") with probability frame duration / the template's seenEverySeconds.
#include <map>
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

    /// The mean seconds between appearances of template `name`, read from the template's
    /// Attacker the first time it is asked for (a built copy that never starts); 0 when the
    /// template is unknown or has no Attacker (it then never spawns).
    float SeenEverySeconds(const std::string& name);

  private:
    std::map<std::string, float> m_seenEverySeconds;
};

}  // namespace kungfu
