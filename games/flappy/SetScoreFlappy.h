#pragma once
// The title menu's score labels: shows the score of the game just played, takes it into the
// game's own best score ("Score") when it beats it, shows the stored best (the higher of
// "Score" and the game's best-score key) and clears the carried score.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class TextMesh;
}

namespace flappy {

class SetScoreFlappy : public engine::Component {
  public:
    /// The preference key of the best score these labels show.
    static constexpr const char* kBestKey = "Score";

    /// Shows "Score: " and the last game's score.
    engine::Ref<engine::TextMesh> scoreLabel;
    /// Shows "HighScore: " and the stored best.
    engine::Ref<engine::TextMesh> bestScoreLabel;

    void Start() override;
};

}  // namespace flappy
