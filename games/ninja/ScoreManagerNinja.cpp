/*
 * Holds the running score and the stored best in one shared instance that outlives scene loads.
 * AddScore announces the new total first, then passes a beaten best to UpdateHighScore, which
 * saves it before telling its own listeners. Reset begins a run from zero and reads the best back
 * from the preferences.
 */
#include "games/ninja/ScoreManagerNinja.h"

#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"

namespace ninja {

engine::Ref<ScoreManagerNinja> ScoreManagerNinja::s_instance;
engine::Event<int> ScoreManagerNinja::ScoreUpdated;
engine::Event<int> ScoreManagerNinja::HighscoreUpdated;

ScoreManagerNinja* ScoreManagerNinja::Instance() {
    return s_instance.get();
}

void ScoreManagerNinja::Awake() {
    if (s_instance && s_instance.get() != this) {
        // The keeper of an earlier scene is still here: this copy goes.
        m_duplicate = true;
        engine::Destroy(&gameObject());
        return;
    }
    s_instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void ScoreManagerNinja::Start() {
    if (!m_duplicate) Reset();
}

void ScoreManagerNinja::OnDestroy() {
    // A duplicate is destroyed too, and must not clear the reference to the live keeper.
    if (s_instance.get() == this) s_instance.reset();
}

void ScoreManagerNinja::Reset() {
    Score = 0;
    HighScore = engine::PlayerPrefs::GetInt(kHighScoreKey, 0);
    HasNewHighScore = false;
}

void ScoreManagerNinja::AddScore(int amount) {
    Score += amount;
    ScoreUpdated.Invoke(Score);
    // A tie is not a new best: with a best of 10, reaching 10 takes the else branch and 11 is
    // stored.
    if (Score > HighScore) {
        UpdateHighScore(Score);
        HasNewHighScore = true;
    } else {
        HasNewHighScore = false;
    }
}

void ScoreManagerNinja::UpdateHighScore(int newHighScore) {
    if (newHighScore <= HighScore) return;
    HighScore = newHighScore;
    engine::PlayerPrefs::SetInt(kHighScoreKey, newHighScore);
    engine::PlayerPrefs::Save();
    HighscoreUpdated.Invoke(newHighScore);
}

}  // namespace ninja
