#pragma once
// The staggered entrance of a panel's buttons: each time the panel opens they pop in pair by
// pair (a left and a right one), delayBetweenAnimations apart; one delay after the last pair
// and 1 s more, OnAnimationComplete is raised.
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
    /// The buttons of the left and the right column, top first; pair i is left i and right i.
    std::vector<engine::Ref<engine::GameObject>> buttonLeftAnimators, buttonRightAnimators;
    float delayBetweenAnimations = 0.2f;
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
