#pragma once
// The big title in the middle of the screen: the wave's name, "WAVE COMPLETE", "GAME OVER",
// and the counted-up hit rate of a challenge wave. It shows, waits, calls back and fades.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Text;
}

namespace Invaders {

class RoundText : public engine::Component {
  public:
    using Callback = std::function<void()>;
    engine::Ref<engine::Text> roundText;
    /// Seconds the hit-rate count takes.
    float countSeconds = 1.0f;

    void SetText(const std::string& text);
    const std::string& text() const { return m_Text; }
    /// Shows the text, waits showSeconds + 0.5 s, calls `callback`, then fades out over
    /// fadeOutSeconds. A newer call replaces a running one.
    void ShowForSeconds(float showSeconds, float fadeOutSeconds, Callback callback);
    /// Counts the hit rate killed / max (in percent) up on the title.
    void CalculatePercentage(float enemiesKilled, float maxEnemies);
    /// Once the count has finished, fades out over fadeOutTimeSeconds and calls `callback`.
    void WaitForChallengePercentageToBeCalculated(float fadeOutTimeSeconds, Callback callback);
    bool counting() const { return m_Counting; }
    float alpha() const { return m_Alpha; }

    void Start() override;

  private:
    engine::Routine Show(float showSeconds, float fadeOutSeconds, Callback callback);
    engine::Routine Count(float target);
    engine::Routine FadeThen(float seconds, Callback callback);
    engine::Routine Fade(float seconds);
    void SetAlpha(float a);

    std::string m_Text;
    float m_Alpha = 0;
    bool m_Counting = false;
    engine::Coroutine m_Show;
};

}  // namespace Invaders
