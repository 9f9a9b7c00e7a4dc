/*
 * Counts a run's seconds down and shows them on a text of the same object. Update does the
 * counting while timerStarted is set, and tells the player once when nothing is left.
 */
#include "games/ninja/Timer.h"

#include <cmath>
#include <string>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "games/ninja/PlayerController.h"

namespace ninja {

using engine::Debug;

void Timer::Start() {
    m_text = GetComponent<engine::Text>();
    if (!pc) pc = engine::Engine::Get().FindObjectOfType<PlayerController>();
    secondLeft = levelSeconds;
    Show();
}

void Timer::StartTimer() {
    Debug::Log("start timer " + std::to_string(static_cast<int>(levelSeconds)));
    secondLeft = levelSeconds;
    timerStarted = true;
    Show();
}

void Timer::StopTimer() {
    Debug::Log("stop timer");
    timerStarted = false;
}

void Timer::AddTime(int time) {
    // Works while the clock is stopped too, but a later StartTimer overwrites the added time.
    secondLeft += static_cast<float>(time);
    Show();
}

void Timer::Update() {
    if (!timerStarted) return;
    secondLeft -= engine::Time::deltaTime();
    Show();
    if (secondLeft <= 0 && !_isEndOfLevel) {
        _isEndOfLevel = true;
        // Stopped before the call, so TimeOver finds the countdown no longer running.
        timerStarted = false;
        if (pc) pc->TimeOver();
    }
}

void Timer::Show() {
    // nearbyint rounds halves to even in the default rounding mode.
    const int shown = std::max(0, static_cast<int>(std::nearbyint(secondLeft)));
    // At 0.4 s the text already reads 0, though the run lasts until secondLeft itself reaches 0.
    if (m_text) m_text->text = std::to_string(shown);
}

}  // namespace ninja
