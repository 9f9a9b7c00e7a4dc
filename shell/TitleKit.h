#pragma once
// The standard pieces of a game's title menu, in the one menu look: the navigation hub (which
// the results use too), the name on its ribbon, the Play button, the hint pill and the home and
// mute buttons. Each game's title builder places them (its texts, positions and sizes) among
// its own scenery.
#include <string>

#include "engine/Math.h"

namespace engine {
class AudioSource;
class Button;
class GameObject;
class Image;
}  // namespace engine

namespace shell {

class InGameTitleController;

namespace ui {

/// A scene's navigation hub: an "InGameTitleController" for `gameId`, which the title menu's
/// buttons below and the results' NavigationRow call. With `backTo` the Android back key
/// loads that scene (a title menu goes back to "HomeScene", a game to its title menu).
InGameTitleController* NavigationHub(const std::string& gameId, const std::string& backTo = "");

/// The game's name at the top of `canvas`: the ribbon ("Ribbon", `ribbonSize`) centred `top`
/// below the top edge, and the name ("Title", `fontSize`, within `nameSize`) 10 units higher,
/// on the ribbon's band.
void TitleBanner(engine::GameObject* canvas, const std::string& name, int fontSize, float top,
                 engine::Vec2 ribbonSize = {900, 240}, engine::Vec2 nameSize = {600, 120});

/// The "OnClickStart" button labelled "Play", `pos` from the bottom centre of `canvas`; it
/// starts the game through `hub`.
engine::Button* PlayButton(engine::GameObject* canvas, InGameTitleController* hub, engine::Vec2 pos,
                           engine::Vec2 size = {620, 190}, int fontSize = 84);

/// The "HintPill" at `anchor` + `pos` of `canvas`, `size`, with its white "Hint" line of
/// `fontSize` fitted into `textSize`. Returns the pill.
engine::Image* HintPill(engine::GameObject* canvas, const std::string& text, int fontSize,
                        engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size,
                        engine::Vec2 textSize);

/// The 150-unit "onClickHome" icon button, `pos` from the bottom left corner; it goes home
/// through `hub`.
engine::Button* HomeButton(engine::GameObject* canvas, InGameTitleController* hub,
                           engine::Vec2 pos);

/// The 150-unit "OnClickVolume" mute button, `pos` from the bottom right corner: a
/// shell::AudioController that mutes the app and knows the menu's `music`.
engine::Button* MuteButton(engine::GameObject* canvas, engine::AudioSource* music,
                           engine::Vec2 pos);

}  // namespace ui
}  // namespace shell
