#pragma once
// The big round title over a translucent band in the middle of the screen: the wave's name,
// its end, the challenge hit rate counting up, and the game's end. It fades in, waits, calls
// back and fades out.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Invaders {

class RoundText : public engine::Component {
  public:
    using Callback = std::function<void()>;
    static constexpr const char* ROUND_PRE_TEXT = "WAVE ";
    static constexpr const char* ROUND_COMPLETE_TEXT = "WAVE COMPLETE";
    static constexpr const char* GAME_OVER_TEXT = "GAME OVER";
    static constexpr const char* CHALLENGE_WAVE_START_TEXT = "CHALLENGE WAVE";
    static constexpr const char* CHALLENGE_WAVE_COMPLETE_TEXT = "WAVE COMPLETE";
    static constexpr const char* BOSS_WAVE_START_TEXT = "BOSS WAVE";
    static constexpr const char* BOSS_WAVE_COMPLETE_TEXT = "BOSS WAVE\nCOMPLETE";
    static constexpr const char* ALL_ROUNDS_COMPLETE_TEXT = "ROUNDS COMPLETE!";
    /// Seconds of the fade-in of band and text.
    static constexpr float FADE_IN_SECONDS = 0.5f;
    /// Percentage points a second of the hit-rate count.
    static constexpr float COUNT_RATE = 50;

    /// The band behind the text.
    engine::Ref<engine::Image> background;

    // Each sets its text without showing it.
    void SetRoundNumber(int roundNumber);
    void SetWaveCompleteText() { SetText(ROUND_COMPLETE_TEXT); }
    void SetChallengeWaveStartText() { SetText(CHALLENGE_WAVE_START_TEXT); }
    void SetBossWaveStartText() { SetText(BOSS_WAVE_START_TEXT); }
    void SetBossCompleteText() { SetText(BOSS_WAVE_COMPLETE_TEXT); }
    void SetChallengeWaveCompleteText() { SetText(CHALLENGE_WAVE_COMPLETE_TEXT); }
    void SetRoundsCompleteText() { SetText(ALL_ROUNDS_COMPLETE_TEXT); }
    void SetGameOver() { SetText(GAME_OVER_TEXT); }
    void SetText(const std::string& text);
    std::string text() const;
    float alpha() const;

    /// Fades in over 0.5 s while it waits showSeconds + 0.5 s, calls back, then fades out over
    /// fadeOutSeconds. Calls may overlap: each wait runs on its own, the newest fade wins.
    void ShowForSeconds(float showSeconds, float fadeOutSeconds, Callback callback);
    /// Counts the hit rate killed / max up on the title ("9/12=75.00%").
    void CalculatePercentage(float enemiesKilled, float maxEnemies);
    /// Shows the count, waits for it, fades out over fadeOutTimeSeconds, waits 1 s and calls back.
    void WaitForChallengePercentageToBeCalculated(float fadeOutTimeSeconds, Callback callback);
    bool challengeScoreProcessed() const { return m_ChallengeScoreProcessed; }
    /// The hit-rate line for a count ("9/12=75.00%").
    static std::string HitRateText(float killed, float max, float percent);

    void Awake() override;

  private:
    engine::Routine Show(float showSeconds, float fadeOutSeconds, Callback callback);
    engine::Routine Count(float killed, float max);
    engine::Routine WaitForCount(float fadeOutSeconds, Callback callback);
    engine::Routine FadeTo(float textAlpha, float bandAlpha, float seconds);
    void StartFade(float textAlpha, float bandAlpha, float seconds);
    void SetAlphas(float text, float band);

    engine::Ref<engine::Text> m_Text;
    bool m_ChallengeScoreProcessed = true;
    float m_BackgroundStartAlpha = 0.5f;
    engine::Coroutine m_Fade;
};

}  // namespace Invaders
