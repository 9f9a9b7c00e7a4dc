#pragma once
// The ninja run's score keeper: the enemies slashed in this run and the best score, which is
// stored ("highscore-g7") the moment it is beaten. One keeper lives for the whole app run: it
// survives scene loads, and a second one destroys its own object at once.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace ninja {

class ScoreManagerNinja : public engine::Component {
  public:
    /// The preference key of the best score.
    static constexpr const char* kHighScoreKey = "highscore-g7";

    /// The keeper, or null before one exists.
    static ScoreManagerNinja* Instance();
    /// Raised with the new score after each AddScore.
    static engine::Event<int> ScoreUpdated;
    /// Raised with the new best after it is stored.
    static engine::Event<int> HighscoreUpdated;

    int Score = 0;
    int HighScore = 0;
    /// The last AddScore beat the best score.
    bool HasNewHighScore = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Score 0, HighScore from the store (0 when missing), no new best.
    void Reset();
    /// Adds `amount`, tells ScoreUpdated and stores a beaten best at once.
    void AddScore(int amount);
    /// Stores `newHighScore` as the best when it beats it, and tells HighscoreUpdated.
    void UpdateHighScore(int newHighScore);

  private:
    static engine::Ref<ScoreManagerNinja> s_instance;
    bool m_duplicate = false;
};

}  // namespace ninja
