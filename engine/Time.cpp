/*
 * Answers clock queries from one shared TimeState reached through g_state, which Use() redirects.
 * While that state's inFixedStep is set, deltaTime() and timeAsDouble() switch to the fixed clock,
 * and time() and timeSinceLevelLoad() follow because they are computed from timeAsDouble().
 */
#include "engine/Time.h"

#include <algorithm>

namespace engine {
namespace {
TimeState g_fallback;
TimeState* g_state = &g_fallback;
}  // namespace

// Null selects the fallback, so g_state is never null and the getters need no check.
void Time::Use(TimeState* state) { g_state = state ? state : &g_fallback; }
TimeState& Time::State() { return *g_state; }

float Time::deltaTime() { return g_state->inFixedStep ? g_state->fixedDeltaTime : g_state->deltaTime; }
float Time::unscaledDeltaTime() { return g_state->unscaledDeltaTime; }
float Time::fixedDeltaTime() { return g_state->fixedDeltaTime; }
// The floor keeps the step positive: 0 or -1 is stored as 0.0001.
void Time::SetFixedDeltaTime(float s) { g_state->fixedDeltaTime = std::max(0.0001f, s); }
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() { return g_state->inFixedStep ? g_state->fixedTime : g_state->time; }
float Time::unscaledTime() { return static_cast<float>(g_state->unscaledTime); }
double Time::realtimeSinceStartup() { return g_state->unscaledTime; }
float Time::timeScale() { return g_state->timeScale; }
void Time::SetTimeScale(float scale) { g_state->timeScale = std::max(0.0f, scale); }
long long Time::frameCount() { return g_state->frameCount; }
float Time::timeSinceLevelLoad() { return static_cast<float>(timeAsDouble() - g_state->levelLoadTime); }

}  // namespace engine
