#pragma once
// An attacker's hit points; at 0 it plays the defeat sound, leaves its die effect and a soul
// worth its SoulPoint, and is destroyed.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace kungfu {

class AudioControllerKungFu;

class Health : public engine::Component {
  public:
    static constexpr float kFxDieLifetime = 0.7f;

    float HitPoint = 100;
    /// Effect template of the defeat.
    std::string FX_Die;
    /// Soul template left at the defeat.
    std::string SoulPrefab;
    engine::Ref<AudioControllerKungFu> audioController;

    void Start() override;

    /// Takes `damage`; true when this defeated the attacker. A defeated attacker (waiting to
    /// go at the end of the frame) takes no more, so it leaves one soul.
    bool DealDamage(float damage);
    void AllocateDieFX();
    void AllocateSoul();
    void DestroyObject();

    bool defeated() const { return m_defeated; }

  private:
    bool m_defeated = false;
};

}  // namespace kungfu
