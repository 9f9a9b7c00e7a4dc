#pragma once
// The point pop-ups: each collected spark is a point for the score and a "1" rising where it
// was earned; power-ups show their message the same way. Fifteen pop-ups take turns.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class AudioClip;
}

namespace Invaders {

class AudioPlayer;
class PointsText;
class Score;

class PointPopUpUI : public engine::Component {
  public:
    /// The pop-up template (a PointsText with a text mesh).
    std::string pointsTextPrefab;
    std::shared_ptr<const engine::AudioClip> audioOnPoint;
    static constexpr int NUM_TO_SHOW = 15;

    /// One point, earned at `position`.
    void ShowAtPosition(engine::Vec3 position);
    /// A message at `position`; no point.
    void ShowTextAtPosition(const std::string& text, engine::Vec2 position);
    const std::vector<engine::Ref<PointsText>>& pool() const { return m_PointsPool; }

    void Awake() override;
    void Start() override;

  private:
    PointsText* Next();

    std::vector<engine::Ref<PointsText>> m_PointsPool;
    int m_CurrentIndex = 0;
    engine::Ref<Score> m_ScoreText;
    engine::Ref<AudioPlayer> m_Audio;
};

}  // namespace Invaders
