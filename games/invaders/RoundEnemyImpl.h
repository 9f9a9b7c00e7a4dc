#pragma once
// An enemy's link to its round: reports its death and its escape to its owner.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "games/invaders/Invaders.h"

namespace Invaders {

class ChallengeMovement;

class RoundEnemyImpl : public engine::Component, public RoundEnemy {
  public:
    engine::Transform& myTransform() override { return transform(); }
    void RegisterRoundOwner(RoundOwner* round) override;
    void EscapedWave() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void RemoveFromRound();

    RoundOwner* m_Round = nullptr;
    HitDeathInvoker* m_HitDeathInvoker = nullptr;
    engine::Ref<engine::Component> m_InvokerOwner;
    engine::Ref<ChallengeMovement> m_ChallengeMovement;
    engine::ScopedConnection m_DeathSub, m_EscapeSub;
};

}  // namespace Invaders
