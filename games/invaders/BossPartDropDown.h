#pragma once
// A boss part that shadows the player sideways, firing now and then, and after a random
// while winds up, dives through the bottom of the screen and comes back from the top.
#include <vector>

#include "engine/Math.h"
#include "games/invaders/BossPartImpl.h"

namespace engine {
class GameObject;
}

namespace Invaders {

class BossPartDropDown : public BossPartImpl {
  public:
    /// How fast the sideways follow closes the gap to the player, per second.
    float horMoveSpeed = 5;
    /// Seconds of tracking before a dive: uniform between x and y.
    engine::Vec2 minMaxTimeToDropDown{2, 5};
    /// Fall speed at the start of a dive, world units per second.
    float dropSpeed = 0;
    /// Fall speed gained per second of a dive.
    float dropSpeedUp = 15;
    /// Rise speed of the wind-up, world units per second.
    float bounceUpSpeed = 0;
    /// Height of the wind-up above the settle height.
    float bounceUpDistance = 0.6f;
    /// Seconds between shots while tracking.
    float secDelayBetweenProjShoot = 1;
    /// The dive leaves at this height and comes back in at its opposite (fixed camera).
    static constexpr float TOP = 5.2f;
    static constexpr float BOTTOM = -5.2f;

    bool moving() const { return m_ShouldUpdate; }
    /// Tracking (not yet diving).
    bool tracking() const { return m_CurrentDropDownTime < timeToDropDown; }
    float dropY() const { return m_DropY; }
    bool wrappedAround() const { return m_WrappedAround; }
    bool didBounce() const { return m_DidBounce; }
    float currentDropDownTime() const { return m_CurrentDropDownTime; }
    /// Seconds of tracking drawn for this cycle.
    float timeToDropDown = 0;

    void Awake() override;
    void Update() override;

  protected:
    void DoActivation() override;
    void PauseAttack() override { m_ShouldUpdate = false; }
    void ResumeAttack() override { m_ShouldUpdate = true; }

  private:
    void DropStep(float dt);

    bool m_ShouldUpdate = false;
    engine::Ref<engine::GameObject> m_Player;
    float m_CurrentDropDownTime = 0;
    float m_DropY = 0;
    bool m_WrappedAround = false;
    bool m_DidBounce = false;
    float m_CurrentDropSpeed = 0;
    std::vector<ShootRequestable*> m_Shoots;
    std::vector<engine::Ref<engine::Component>> m_ShootOwners;
    float m_CurrentShootSec = 0;
};

}  // namespace Invaders
