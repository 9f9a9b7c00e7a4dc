#pragma once
// The parts every game's results share, built in the one menu look: the looping GIF preview
// with its recorder and GifShare, the restart / back / home row, and the new-best notice.
#include <string>

#include "engine/Math.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine
class GifShare;

namespace shell {

class InGameTitleController;

namespace ui {

/// The results screen's frame: the canvas "ResultCanvas" drawn over the game (sort order 10),
/// the dimming veil "GameOverObject" that shows and hides the whole screen, and in it the
/// game-over panel picture (900 x 1200, named `panelName`) centred at `panelPos`.
struct ResultsFrame {
    engine::GameObject* canvas = nullptr;
    engine::GameObject* gameOver = nullptr;
    engine::GameObject* panel = nullptr;
};
ResultsFrame ResultsPanel(engine::Vec2 panelPos, const std::string& panelName = "Panel");

/// The round "ShareButton" at `pos` in `parent`, `diameter` across, with its "Share" caption
/// underneath (sized to the button).
engine::Button* ShareButton(engine::GameObject* parent, engine::Vec2 pos, float diameter = 180);

/// A framed, looping GIF preview at `pos` of `size` in `parent`, with its "Making your GIF..."
/// message, and a "GifShare" object with a recorder that captures `captureWidth` pixels wide
/// at 15 frames a second (150 frames kept). `share` becomes the share button.
::GifShare* GifPreview(engine::GameObject* parent, engine::Vec2 pos, engine::Vec2 size,
                       engine::Button* share, int captureWidth);

/// The "Again" (OnClickRestart), "Menu" (onClickBack) and "Home" (onClickHome) icon buttons
/// with captions, centred on `centre` and `spacing` apart, wired to `nav`.
void NavigationRow(engine::GameObject* parent, InGameTitleController* nav, engine::Vec2 centre,
                   float spacing, float diameter = 180);

/// The new-best notice "HighScoreTextObject": a star burst with `text` that pops in and pulses.
/// It starts hidden.
engine::GameObject* BestNotice(engine::GameObject* parent, const std::string& text,
                               engine::Vec2 pos, float size, engine::Color textColor);

}  // namespace ui
}  // namespace shell
