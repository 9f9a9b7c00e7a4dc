/*
 * Shows round messages over a background band and counts up the hit rate of a challenge round.
 * Show and WaitForCount both fade in, wait and fade out through StartFade, which keeps a single
 * fade running; the first waits for a set time, the second for m_ChallengeScoreProcessed, which
 * Count sets when its figure is done. Text and band may each be missing, and are then skipped.
 */
#include "games/invaders/RoundText.h"

#include <cmath>
#include <cstdio>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Invaders {
using namespace engine;

namespace {
// A count in its shortest form: 9, 2.5.
std::string InvadersShortNumber(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}
}  // namespace

void RoundText::Awake() {
    m_Text = GetComponent<Text>();
    // The band's own alpha must be read before the next line sets it to 0; later fade-ins return
    // to it.
    if (background) m_BackgroundStartAlpha = background->color.a;
    SetAlphas(0, 0);
}

void RoundText::SetText(const std::string& t) {
    if (m_Text) m_Text->text = t;
}

std::string RoundText::text() const { return m_Text ? m_Text->text : std::string(); }
float RoundText::alpha() const { return m_Text ? m_Text->color.a : 0; }

void RoundText::SetRoundNumber(int roundNumber) {
    SetText(ROUND_PRE_TEXT + std::to_string(roundNumber));
}

void RoundText::SetAlphas(float text, float band) {
    if (m_Text) m_Text->color.a = text;
    if (background) background->color.a = band;
}

Routine RoundText::FadeTo(float textAlpha, float bandAlpha, float seconds) {
    // Starting from the present alphas lets a fade that replaces another go on without a jump.
    const float t0 = m_Text ? m_Text->color.a : 0;
    const float b0 = background ? background->color.a : 0;
    for (float t = 0; t < seconds; t += Time::deltaTime()) {
        const float k = t / seconds;
        SetAlphas(Mathf::Lerp(t0, textAlpha, k), Mathf::Lerp(b0, bandAlpha, k));
        co_await NextFrame();
    }
    // Lands exactly on the targets, which the loop stops short of; with seconds at 0 the loop is
    // skipped and this sets them at once.
    SetAlphas(textAlpha, bandAlpha);
}

void RoundText::ShowForSeconds(float showSeconds, float fadeOutSeconds, Callback callback) {
    StartCoroutine(Show(showSeconds, fadeOutSeconds, std::move(callback)));
}

void RoundText::StartFade(float textAlpha, float bandAlpha, float seconds) {
    // The newest fade wins; the wait beside it runs on.
    if (m_Fade.running()) StopCoroutine(m_Fade);
    m_Fade = StartCoroutine(FadeTo(textAlpha, bandAlpha, seconds));
}

// The callback is taken by value because the routine outlives the call that starts it.
Routine RoundText::Show(float showSeconds, float fadeOutSeconds, Callback callback) {
    StartFade(1, m_BackgroundStartAlpha, FADE_IN_SECONDS);
    // The fade-in runs beside this wait, not before it: showSeconds = 2 brings the callback 2.5 s
    // after the start, just before the fade-out begins.
    co_await WaitForSeconds(showSeconds + 0.5f);
    if (callback) callback();
    StartFade(0, 0, fadeOutSeconds);
}

// For 7 killed of 8 the finished text is 7/8=87.50%.
std::string RoundText::HitRateText(float killed, float max, float percent) {
    char pct[32];
    std::snprintf(pct, sizeof pct, "%.2f", static_cast<double>(percent));
    return InvadersShortNumber(killed) + "/" + InvadersShortNumber(max) + "=" + pct + "%";
}

void RoundText::CalculatePercentage(float enemiesKilled, float maxEnemies) {
    // Lowered before counting starts, so a WaitForCount begun after this call waits for the new
    // result and not an earlier one.
    m_ChallengeScoreProcessed = false;
    StartCoroutine(Count(enemiesKilled, maxEnemies));
}

Routine RoundText::Count(float killed, float max) {
    // With no enemies the rate is 0, which avoids dividing by zero and takes the short path below.
    const float target = max > 0 ? killed / max * 100 : 0;
    if (target <= 0) {
        SetText(InvadersShortNumber(killed) + "/" + InvadersShortNumber(max) + "= 0.00%");
        co_await WaitForSeconds(2);
        m_ChallengeScoreProcessed = true;
        co_return;
    }
    float count = 0;
    for (;;) {
        // Capped at the target, so the last step shows the exact rate and the test below is sure
        // to end the loop.
        count = std::min(target, count + Time::deltaTime() * COUNT_RATE);
        SetText(HitRateText(killed, max, count));
        if (count >= target) break;
        co_await NextFrame();
    }
    // Leaves the final figure up for a second before waiters may fade it out.
    co_await WaitForSeconds(1);
    m_ChallengeScoreProcessed = true;
}

void RoundText::WaitForChallengePercentageToBeCalculated(float fadeOutTimeSeconds,
                                                          Callback callback) {
    StartCoroutine(WaitForCount(fadeOutTimeSeconds, std::move(callback)));
}

// Unlike Show, this calls back only after the fade-out has had its time and one more second has
// passed.
Routine RoundText::WaitForCount(float fadeOutSeconds, Callback callback) {
    StartFade(1, m_BackgroundStartAlpha, FADE_IN_SECONDS);
    while (!m_ChallengeScoreProcessed) co_await NextFrame();
    StartFade(0, 0, fadeOutSeconds);
    co_await WaitForSeconds(fadeOutSeconds);
    co_await WaitForSeconds(1);
    if (callback) callback();
}

}  // namespace Invaders
