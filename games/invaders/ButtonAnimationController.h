#pragma once
// The staggered entrance of a panel's buttons: each time the panel opens they pop in pair by
// pair, 0.2 s apart, and 1 s after the last pair OnAnimationComplete is raised.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "games/invaders/Invaders.h"

namespace engine {
class GameObject;
}

namespace Invaders {

class ButtonAnimationController : public engine::Component {
  public:
    /// The buttons in entrance order; two come in together.
    std::vector<engine::Ref<engine::GameObject>> buttons;
    static constexpr float PAIR_INTERVAL = 0.2f;
    static constexpr float POP_SECONDS = 0.2f;
    static constexpr float SETTLE_SECONDS = 1.0f;
    /// Raised once the last pair has been in for SETTLE_SECONDS.
    Action OnAnimationComplete;

    bool complete() const { return m_Complete; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine Entrance();
    engine::Routine Pop(engine::Ref<engine::GameObject> button);
    void Reset();

    bool m_Complete = false;
};

}  // namespace Invaders
