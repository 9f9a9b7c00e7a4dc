#pragma once
// The points the player holds, on the HUD: the counter runs up or down to the value step by
// step (by 5 while more than 50 are still to show, then by 1).
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Text;
}

namespace Invaders {

class Score : public engine::Component {
  public:
    /// The points held (what the shop and the panels read).
    int score = 0;
    /// Points added when the L key is released.
    static constexpr int L_KEY_POINTS = 500;

    void AddScore(int n);
    void RemoveScore(int n);
    /// The value shown and the difference still to show.
    int currentScore() const { return m_CurrentScore; }
    int scoreToAdd() const { return m_ScoreToAdd; }
    /// "0042", "-0042".
    static std::string Format(int value);

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    engine::Routine Count();
    void Show();

    engine::Ref<engine::Text> m_Text;
    int m_CurrentScore = 0;
    int m_ScoreToAdd = 0;
};

}  // namespace Invaders
