#pragma once
// The limit-break gauge: each strike fills it by 0.05; once full, it flashes for good.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Image;
}

namespace kungfu {

class Player;

class LimitBreak : public engine::Component {
  public:
    static constexpr float kStep = 0.05f;
    static constexpr float kFlashSeconds = 0.125f;

    /// 0 to just above 1.
    float _limitBreakValue = 0;
    engine::Ref<engine::Image> _gauge;
    engine::Color _gaugeColor;
    engine::Color _flashColor = engine::Color::white();
    engine::Ref<Player> _player;

    LimitBreak();
    void Start() override;

    /// One strike: fills the gauge, or, once full, makes the limit break ready; flashes.
    void AddHit();
    /// Empties the gauge.
    void Reset();
    /// Flashes to _flashColor, then back (BackToOriginColor).
    void FlashGaugeAnimation();
    /// Back to _gaugeColor; while the limit break is ready, flashes again.
    void BackToOriginColor();
};

}  // namespace kungfu
