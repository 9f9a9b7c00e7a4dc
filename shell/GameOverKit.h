#pragma once
// The parts every game's results share, built in the one menu look: the looping GIF preview
// with its recorder and GifShare, the restart / back / home row, and the new-best notice.
#include <string>

#include "engine/Math.h"

namespace engine {
class Button;
class GameObject;
class Text;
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
/// The same frame with a plain rounded card of `panelSize` ("Panel") for the panel, on a canvas
/// of `reference` size (for a game laid out on another reference than 1080 x 1920).
ResultsFrame ResultsCard(engine::Vec2 panelPos, engine::Vec2 panelSize,
                         engine::Vec2 reference = {1080, 1920});

/// The results' title on the panel's ribbon: a white 76-point line `name` showing `text`.
engine::Text* PanelTitle(engine::GameObject* panel, const std::string& name,
                         const std::string& text);

/// The results' figure column, centred on x = `at.x`: a caption (52 points) over the big
/// orange figure (150 points) centred at `at`, and a best line of `bestFontSize` in
/// `bestWidth` 125 below it. Object names and starting texts are the game's.
struct ScoreColumn {
    engine::Text* caption = nullptr;
    engine::Text* score = nullptr;
    engine::Text* best = nullptr;
};
ScoreColumn ResultFigures(engine::GameObject* panel, engine::Vec2 at,
                          const std::string& captionName, const std::string& captionText,
                          const std::string& scoreName, const std::string& scoreText,
                          const std::string& bestName, int bestFontSize, float bestWidth = 360);

/// The round "ShareButton" at `pos` in `parent`, `diameter` across, with its "Share" caption
/// underneath (sized to the button).
engine::Button* ShareButton(engine::GameObject* parent, engine::Vec2 pos, float diameter = 180);

/// The wide "ShareButton" labelled "Share" (the secondary style, 56 points) at `pos` in
/// `parent`: the share button of a panel that has no corner for the round one.
engine::Button* ShareTextButton(engine::GameObject* parent, engine::Vec2 pos, engine::Vec2 size);

/// A framed, looping GIF preview at `pos` of `size` in `parent`, with its "Making your GIF..."
/// message, and a "GifShare" object with a recorder that captures `captureWidth` pixels wide
/// at 15 frames a second (150 frames kept). `share` becomes the share button.
::GifShare* GifPreview(engine::GameObject* parent, engine::Vec2 pos, engine::Vec2 size,
                       engine::Button* share, int captureWidth);

/// The share corner of a results screen: the round ShareButton (`buttonDiameter` across, at
/// `buttonPos`) and the GIF preview it shares (`previewSize` at `previewPos`, captured 270
/// pixels wide), made in `parent`. `group` is set only by ShareOverlay.
struct SharePieces {
    engine::GameObject* group = nullptr;
    engine::Button* button = nullptr;
    ::GifShare* gif = nullptr;
};
SharePieces ShareWithPreview(engine::GameObject* parent, engine::Vec2 buttonPos,
                             float buttonDiameter, engine::Vec2 previewPos,
                             engine::Vec2 previewSize = {315, 560});

/// The same share corner in its own "ShareUI" group laid over the results panel (900 x 1200 at
/// `panelPos` in the results `canvas`), so that it can be shown and hidden apart from the
/// panel. Positions are from the panel's centre.
SharePieces ShareOverlay(engine::GameObject* canvas, engine::Vec2 panelPos, engine::Vec2 buttonPos,
                         float buttonDiameter = 180, engine::Vec2 previewPos = {-185, 120},
                         engine::Vec2 previewSize = {315, 560});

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
