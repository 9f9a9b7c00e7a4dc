#pragma once
// The ninja run's game states. The run uses Prepare, Playing and GameOver.

namespace ninja {

enum class GameState { Prepare = 0, Playing = 1, Paused = 2, PreGameOver = 3, GameOver = 4 };

/// The state's name, for log lines.
inline const char* GameStateName(GameState s) {
    switch (s) {
        case GameState::Prepare:
            return "Prepare";
        case GameState::Playing:
            return "Playing";
        case GameState::Paused:
            return "Paused";
        case GameState::PreGameOver:
            return "PreGameOver";
        case GameState::GameOver:
            return "GameOver";
    }
    return "?";
}

}  // namespace ninja
