#pragma once
// A game's best score in the preference store ("highscore-g" + game id), shown on its title.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Text;
}

namespace shell {

class ScoreManager : public engine::Component {
  public:
    std::string GameId;
    /// Shows "Highscore: N" (NoBestText while there is no best); may be absent.
    engine::Ref<engine::Text> HighScoreText;
    /// What HighScoreText says before there is a best score (empty by default).
    std::string NoBestText;

    /// The preference key of a game's best score.
    static std::string Key(const std::string& gameId) { return "highscore-g" + gameId; }

    void Start() override;
    /// The stored best of GameId, 0 when none.
    int GetScore() const;
    /// Stores `score` (and saves the store) when it beats the stored best; true if it did.
    bool SaveScore(int score);

  private:
    void ShowBest();
};

}  // namespace shell
