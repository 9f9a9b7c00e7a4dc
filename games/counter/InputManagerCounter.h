#pragma once
// The counting controls: the plus and minus buttons (and, on the desktop, the Up / Down and
// + / - keys), the count display and the hand that taps along.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace counter {

class GameManagerCounter;

class InputManagerCounter : public engine::Component {
  public:
    /// The hand animation's trigger for a tap.
    static constexpr const char* kClickTrigger = "Click";

    /// The player's count this round.
    int CurrentCount = 0;
    /// Shows CurrentCount.
    engine::Ref<engine::Text> CounterText;
    /// The hand icon's animations (trigger "Click").
    engine::Ref<engine::Animator> HandAnimator;
    engine::Ref<GameManagerCounter> gm;
    /// The object holding the buttons.
    engine::Ref<engine::GameObject> Controls;
    /// The hand icon.
    engine::Ref<engine::GameObject> Hand;

    InputManagerCounter();

    /// Plus: when the manager accepts the tap, the hand taps and the count goes up by one.
    void ClickAdd();
    /// Minus: when accepted, the hand taps and the count goes down by one, never below 0.
    void ClickMinus();
    /// Back to 0, shown.
    void ResetCount();
    /// Hides the buttons and the hand.
    void HideControls();

    void Start() override;
    /// The desktop keys: Up or + is plus, Down or - is minus.
    void Update() override;

  private:
    /// Whether the manager takes a tap now (it plays the click when it does).
    bool Accepted();
    /// Cuts the hand's current motion and starts its tap.
    void TapHand();
    void ShowCount();
};

}  // namespace counter
