#pragma once
// Game time as components read it. The engine advances it once per frame; scaled time drives
// Update, fixed steps (0.02 s each, run as often as scaled time requires) and timed waits.

namespace engine {

/// The clock state that the engine advances; Time reads the current engine's copy.
struct TimeState {
    double time = 0;               // scaled seconds since start
    double unscaledTime = 0;       // real game seconds since start (headless: 1/60 per frame)
    double fixedTime = 0;          // scaled time of the last fixed step
    double levelLoadTime = 0;      // scaled time at the last scene load
    double realStart = 0;          // wall clock at start, for realtimeSinceStartup
    float deltaTime = 0;           // scaled duration of this frame
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;  // longer frames are cut to this
    long long frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    /// Seconds of scaled time in this frame (fixedDeltaTime inside FixedUpdate).
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    /// Scaled seconds since the app started (the fixed step's time inside FixedUpdate).
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    /// Seconds since the app started, by the game clock unaffected by time scale.
    static double realtimeSinceStartup();
    static float timeScale();
    /// 1 is normal speed, 0 stops scaled time and fixed steps.
    static void SetTimeScale(float scale);
    static long long frameCount();
    /// Scaled seconds since the current scene was loaded.
    static float timeSinceLevelLoad();

    /// The state Time reads (set by the engine that is running).
    static void Use(TimeState* state);
    static TimeState& State();
};

}  // namespace engine
