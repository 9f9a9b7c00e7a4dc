#pragma once
// A gun's kick: each shot pushes the weapon down by Recoil, and it eases back up.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "games/invaders/Invaders.h"

namespace engine {
class GameObject;
}

namespace Invaders {

class ShootRecoilImpl : public engine::Component, public ShootRecoil {
  public:
    /// The part that kicks back (the gun's own object when unset).
    engine::Ref<engine::GameObject> weapon;
    /// World units of kick per shot.
    float Recoil = 1;
    /// World units per second of return.
    float returnSpeed = 1;

    void Execute() override { m_CurrentRecoil = Recoil; }
    float currentRecoil() const { return m_CurrentRecoil; }

    void Awake() override;
    void Update() override;

  private:
    float m_CurrentRecoil = 0;
    engine::Vec3 m_InitialPos;
};

}  // namespace Invaders
