#include "games/flappy/SetScoreFlappy.h"

#include <algorithm>
#include <string>

#include "engine/PlayerPrefs.h"
#include "engine/render/TextMesh.h"
#include "games/flappy/FlappyScenes.h"
#include "games/flappy/GameManagerFlappy.h"
#include "shell/ScoreManager.h"

namespace flappy {

void SetScoreFlappy::Start() {
    const int last = GameManagerFlappy::score;
    if (scoreLabel) scoreLabel->text = "Score: " + std::to_string(last);
    if (last > 0 && last > engine::PlayerPrefs::GetInt(kBestKey, 0)) {
        engine::PlayerPrefs::SetInt(kBestKey, last);
        engine::PlayerPrefs::Save();
    }
    // "Score" is written only here, so a best reached in a run that never came back to this
    // menu (the app closed from the results) is only under the game's best-score key.
    const int best = std::max(engine::PlayerPrefs::GetInt(kBestKey, 0),
                              engine::PlayerPrefs::GetInt(shell::ScoreManager::Key(kGameId), 0));
    if (bestScoreLabel) bestScoreLabel->text = "HighScore: " + std::to_string(best);
    GameManagerFlappy::score = 0;
}

}  // namespace flappy
