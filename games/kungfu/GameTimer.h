#pragma once
// The level timer on the timer text: shows the seconds left, rounded to the nearest whole
// second (halves to even), and ends the match with "Time's Up" once that reaches 0.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Text;
}

namespace kungfu {

class MainGame;
class WarningMsg;

class GameTimer : public engine::Component {
  public:
    /// The match length in seconds, counted from the scene load.
    float levelSeconds = 60;

    bool _isEndOfLevel = false;
    engine::Ref<engine::Text> _text;
    engine::Ref<MainGame> _mainGame;
    engine::Ref<WarningMsg> _warningMsg;

    void Start() override;
    void Update() override;

    /// The shown value for `remaining` seconds: rounded, ties to even.
    static int Rounded(float remaining);
};

}  // namespace kungfu
