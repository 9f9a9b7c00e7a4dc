#pragma once
// The home screen, "HomeScene": the player's face, create character, my characters, the game
// selection panel with the eight games, the privacy note, music and the mute button.
namespace engine { class Engine; }

namespace shell {

/// Registers "HomeScene" on `engine` (replacing any placeholder of that name).
void RegisterHomeScene(engine::Engine& engine);

}  // namespace shell
