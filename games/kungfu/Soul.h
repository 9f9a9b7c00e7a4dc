#pragma once
// A defeated attacker's soul: flies to the soul counter at the top of the view and adds its
// points there 0.3 s after it appears; it is gone 0.4 s after it appears.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace kungfu {

class SoulPointDisplay;

class Soul : public engine::Component {
  public:
    static constexpr float kFxLifetime = 0.7f;
    static constexpr float kFlightSeconds = 0.4f;
    static constexpr float kAddDelay = 0.3f;
    static constexpr float kLifetime = 0.4f;

    /// Effect template created where the soul appears.
    std::string FX_Soul;

    int _soulPoint = 1;
    engine::Ref<SoulPointDisplay> _soulPointDisplay;

    Soul();
    void Start() override;

    void SetSoulPoint(int points) { _soulPoint = points; }
    /// Adds this soul's points to the counter.
    void AddSoulPoint();
    /// Creates the FX_Soul effect at the soul.
    void AllocateSoulFX();
};

}  // namespace kungfu
