#pragma once
// The automation runner: plays a script against the running app, one command a line, between
// frames. `#` at the start of a line, or after a blank and not followed by a digit, starts a
// comment (so `load #2` names position 2). Arguments are separated by blanks; "double quotes"
// keep blanks inside one. docs/automation.md describes the commands.
//
// Commands are looked up in one app-wide table. Built in: load, wait, frames, press, tap,
// touch, swipe, key, tilt, select, shot, dump, pick, photo. Other parts of the app add theirs
// with Runner::RegisterCommand before the script runs (e.g. from their scene registration).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {
class Engine;
class InputSystem;
}  // namespace engine

namespace app {

/// How a script run ended: status 0 (played to the end, or the app quit) or 2 (a script error;
/// `message` then names the line, as "FILE:LINE: what went wrong").
struct ScriptResult {
    int status = 0;
    std::string message;
};

class Runner {
  public:
    using Args = std::vector<std::string>;
    /// Carries out one command with its arguments (the command name excluded). Returns "" on
    /// success, or what went wrong (the runner adds the file and line).
    using Handler = std::function<std::string(Runner& runner, const Args& args)>;
    /// Runs one frame of the app: 1/60 s of game time.
    using FrameStep = std::function<void()>;
    /// Game time of one frame in seconds.
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    /// A runner for `engine`. `step` runs a frame; by default engine.Tick(1.0 / 60).
    explicit Runner(engine::Engine& engine, FrameStep step = {});

    /// Adds or replaces the command `name` in the app-wide table.
    static void RegisterCommand(const std::string& name, Handler handler);
    static bool HasCommand(const std::string& name);

    /// Plays `text`; `scriptName` is used in messages. Stops at the first error.
    ScriptResult RunScript(std::string_view text, const std::string& scriptName = "script");
    /// Plays the file at `path` (an unreadable file is a script error).
    ScriptResult RunFile(const std::string& path);

    // For command handlers.
    engine::Engine& engine() const { return m_engine; }
    /// The engine's input system (null if it has none).
    engine::InputSystem* input() const;
    /// Runs `n` frames; stops early when the app was asked to quit.
    void Frames(long long n);
    /// Viewport units (0..1 from the bottom left) to screen pixels, by engine::Screen.
    static engine::Vec2 ViewportToPixels(float x, float y);
    /// A finite number written in full ("1.5", "-2", "3e2"), or nullopt.
    static std::optional<double> ParseNumber(const std::string& text);
    /// A whole number written in full, or nullopt.
    static std::optional<long long> ParseInteger(const std::string& text);
    /// Splits a line into arguments (comments removed, quotes honoured); nullopt for an
    /// unterminated quote.
    static std::optional<Args> Tokenize(std::string_view line);

  private:
    engine::Engine& m_engine;
    FrameStep m_step;
};

}  // namespace app
