#pragma once
// Speeds a round's movers and shooters up as its enemies are removed: once when few are left,
// and once more for the last enemy.
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace Invaders {

class AdjustableMoveSpeed;
class AdjustableShootSpeed;
class BGMAudioPlayer;
class Round;

class EnemyMoveSpeedAdjuster : public engine::Component {
  public:
    /// Percentage of enemies remaining at or below which one speed-up happens; 0 once used.
    int enemeisRemainingPercentInc = 20;
    float bgmPitchIncreaseOnRoundOver = 0.01f;

    int speedUps() const { return m_SpeedUps; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnEnemyRemoved();
    void SpeedUp();

    std::vector<AdjustableMoveSpeed*> m_AdjustableMoveSpeeds;
    std::vector<AdjustableShootSpeed*> m_AdjustableShootSpeeds;
    std::vector<engine::Ref<engine::Component>> m_Owners;
    float m_MaxEnemies = 0, m_EnemyCount = 0;
    engine::Ref<Round> m_Round;
    engine::Ref<BGMAudioPlayer> m_BGMAudioPlayer;
    engine::ScopedConnection m_Subscription;
    int m_SpeedUps = 0;
};

}  // namespace Invaders
