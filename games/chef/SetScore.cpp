/*
 * Runs once in Start: the static GameManager::score outlives the game scene, is compared with the
 * saved best (a tie or zero writes nothing) and is reset last, after its use.
 */
#include "games/chef/SetScore.h"

#include "engine/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "games/chef/GameManager.h"
#include "shell/ScoreManager.h"

namespace chef {

void SetScore::Start() {
    const std::string key = shell::ScoreManager::Key(GameId);
    const int last = GameManager::score;
    if (last > 0 && last > engine::PlayerPrefs::GetInt(key, 0)) {
        engine::PlayerPrefs::SetInt(key, last);
        engine::PlayerPrefs::Save();
    }
    if (HighScoreText)
        HighScoreText->text = "HighScore: " + std::to_string(engine::PlayerPrefs::GetInt(key, 0));
    GameManager::score = 0;
}

}  // namespace chef
