#include "games/flappy/SetScoreFlappy.h"

#include <string>

#include "engine/PlayerPrefs.h"
#include "engine/render/TextMesh.h"
#include "games/flappy/GameManagerFlappy.h"

namespace flappy {

void SetScoreFlappy::Start() {
    const int last = GameManagerFlappy::score;
    if (scoreLabel) scoreLabel->text = "Score: " + std::to_string(last);
    if (last > 0 && last > engine::PlayerPrefs::GetInt(kBestKey, 0)) {
        engine::PlayerPrefs::SetInt(kBestKey, last);
        engine::PlayerPrefs::Save();
    }
    if (bestScoreLabel)
        bestScoreLabel->text =
            "HighScore: " + std::to_string(engine::PlayerPrefs::GetInt(kBestKey, 0));
    GameManagerFlappy::score = 0;
}

}  // namespace flappy
