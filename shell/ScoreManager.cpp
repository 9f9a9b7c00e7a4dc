/*
 * Keeps one integer per game in the preference store, under a key built from GameId, and redraws
 * the label whenever it rises.
 */
#include "shell/ScoreManager.h"

#include "engine/PlayerPrefs.h"
#include "engine/ui/Text.h"

namespace shell {

void ScoreManager::Start() {
    ShowBest();
}

void ScoreManager::ShowBest() {
    if (!HighScoreText) return;
    const int best = GetScore();
    HighScoreText->text = best <= 0 ? NoBestText : "Highscore: " + std::to_string(best);
}

int ScoreManager::GetScore() const {
    return engine::PlayerPrefs::GetInt(Key(GameId), 0);
}

bool ScoreManager::SaveScore(int score) {
    // With 50 stored, 50 is refused and 51 is written; zero and negatives are refused even when
    // nothing is stored.
    if (score <= 0 || score <= GetScore()) return false;
    engine::PlayerPrefs::SetInt(Key(GameId), score);
    engine::PlayerPrefs::Save();  // a best score is never lost to a crash
    ShowBest();
    return true;
}

}  // namespace shell
