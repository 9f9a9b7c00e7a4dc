/*
 * Keeps two tallies: score changes at once, while m_CurrentScore is what the text shows. AddScore
 * and RemoveScore put the difference in m_ScoreToAdd, and the coroutine begun in Start drains it
 * into the shown value.
 */
#include "games/invaders/Score.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

namespace Invaders {
using namespace engine;

std::string Score::Format(int value) {
    char buf[24];
    // The sign stands outside the padding: -42 gives "-0042", where a plain "%04d" would give
    // "-042".
    std::snprintf(buf, sizeof buf, value < 0 ? "-%04d" : "%04d", std::abs(value));
    return buf;
}

void Score::Awake() {
    m_Text = GetComponent<Text>();
    if (!m_Text) m_Text = GetComponentInChildren<Text>(true);
}

void Score::Start() {
    m_CurrentScore = 0;
    Show();
    StartCoroutine(Count());
}

void Score::Show() {
    if (m_Text) m_Text->text = Format(m_CurrentScore);
}

void Score::AddScore(int n) {
    score += n;
    m_ScoreToAdd += n;
}

void Score::RemoveScore(int n) {
    score -= n;
    m_ScoreToAdd -= n;
}

void Score::Update() {
    if (Input::GetKeyUp(KeyCode::L)) AddScore(L_KEY_POINTS);
}

Routine Score::Count() {
    for (;;) {
        if (m_ScoreToAdd == 0) {
            // With nothing pending the loop only looks twice a second, so a new change may wait
            // that long.
            co_await WaitForSeconds(0.5);
            continue;
        }
        // Steps of 5 are taken only above 50, so the rest never crosses zero: 52 goes to 47, then
        // down by ones.
        const int step = std::abs(m_ScoreToAdd) <= 50 ? 1 : 5;
        const int signedStep = m_ScoreToAdd > 0 ? step : -step;
        m_CurrentScore += signedStep;
        m_ScoreToAdd -= signedStep;
        Show();
        co_await WaitForSeconds(std::abs(m_ScoreToAdd) <= 50 ? 0.001 : 0.0001);
    }
}

}  // namespace Invaders
