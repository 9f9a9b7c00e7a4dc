#include "games/invaders/RoundEnemyImpl.h"

#include "engine/GameObject.h"
#include "games/invaders/ChallengeMovement.h"

namespace Invaders {
using namespace engine;

void RoundEnemyImpl::Awake() {
    m_HitDeathInvoker = GetComponent<HitDeathInvoker>();
    m_InvokerOwner = dynamic_cast<Component*>(m_HitDeathInvoker);
    m_ChallengeMovement = GetComponent<ChallengeMovement>();
}

void RoundEnemyImpl::RegisterRoundOwner(RoundOwner* round) {
    // The owner is the round (or its stationary container), whose object is this enemy's
    // ancestor: it cannot go before the enemy does.
    m_Round = round;
}

void RoundEnemyImpl::OnEnable() {
    if (m_InvokerOwner && m_HitDeathInvoker)
        m_DeathSub = m_HitDeathInvoker->onDeath().Subscribe(this, &RoundEnemyImpl::RemoveFromRound);
    if (m_ChallengeMovement)
        m_EscapeSub = m_ChallengeMovement->onEscapedWave.Subscribe(this, &RoundEnemyImpl::EscapedWave);
}

void RoundEnemyImpl::OnDisable() {
    m_DeathSub.Disconnect();
    m_EscapeSub.Disconnect();
}

void RoundEnemyImpl::RemoveFromRound() {
    if (m_Round) m_Round->RemoveEnemyFromRound(this);
}

void RoundEnemyImpl::EscapedWave() {
    if (m_Round) m_Round->EnemyEscapedRound(this);
}

}  // namespace Invaders
