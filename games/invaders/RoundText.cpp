#include "games/invaders/RoundText.h"

#include <cmath>

#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"

namespace Invaders {
using namespace engine;

void RoundText::Start() { SetAlpha(m_Alpha); }

void RoundText::SetText(const std::string& text) {
    m_Text = text;
    if (roundText) roundText->text = text;
}

void RoundText::SetAlpha(float a) {
    m_Alpha = a;
    if (roundText) roundText->color = roundText->color.WithAlpha(a);
}

void RoundText::ShowForSeconds(float showSeconds, float fadeOutSeconds, Callback callback) {
    if (m_Show.running()) StopCoroutine(m_Show);
    m_Show = StartCoroutine(Show(showSeconds, fadeOutSeconds, std::move(callback)));
}

Routine RoundText::Show(float showSeconds, float fadeOutSeconds, Callback callback) {
    SetAlpha(1);
    co_await WaitForSeconds(showSeconds + 0.5f);
    if (callback) callback();
    co_await Fade(fadeOutSeconds);
}

Routine RoundText::Fade(float seconds) {
    const float from = m_Alpha;
    for (float t = 0; t < seconds; t += Time::deltaTime()) {
        SetAlpha(from * (1 - t / seconds));
        co_await NextFrame();
    }
    SetAlpha(0);
}

void RoundText::CalculatePercentage(float enemiesKilled, float maxEnemies) {
    const float target = maxEnemies > 0 ? enemiesKilled / maxEnemies * 100.0f : 0.0f;
    m_Counting = true;
    StartCoroutine(Count(target));
}

Routine RoundText::Count(float target) {
    SetAlpha(1);
    for (float t = 0; t < countSeconds; t += Time::deltaTime()) {
        SetText("HIT RATE\n" + std::to_string(static_cast<int>(target * t / countSeconds)) + "%");
        co_await NextFrame();
    }
    SetText("HIT RATE\n" + std::to_string(Mathf::RoundToInt(target)) + "%");
    m_Counting = false;
}

void RoundText::WaitForChallengePercentageToBeCalculated(float fadeOutTimeSeconds,
                                                          Callback callback) {
    StartCoroutine(FadeThen(fadeOutTimeSeconds, std::move(callback)));
}

Routine RoundText::FadeThen(float seconds, Callback callback) {
    while (m_Counting) co_await NextFrame();
    co_await WaitForSeconds(0.5f);
    co_await Fade(seconds);
    if (callback) callback();
}

}  // namespace Invaders
