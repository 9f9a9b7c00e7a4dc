#pragma once
// One music object across the whack-a-mole scenes: the first one made survives scene loads
// and copies made by later scenes remove themselves, so the loop plays on without a restart.
// It goes when a scene outside `scenes` is loaded, so it never plays over another game.
#include <string>
#include <vector>

#include "engine/Component.h"

namespace whackamole {

class WAMGlobalMusic : public engine::Component {
  public:
    /// The tag that marks music objects.
    std::string musicTag = "Music";
    /// A copy whose instanceTime is above 0 is not removed by a newer one.
    float instanceTime = 0;
    /// The scenes it plays on in; empty: all.
    std::vector<std::string> scenes;

    void Awake() override;
    void Start() override;
};

}  // namespace whackamole
