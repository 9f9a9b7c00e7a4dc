/*
 * Builds the pieces of a results screen out of UiKit parts and hands back pointers for the game to
 * fill in and show. A game makes a frame first, then places figures, buttons, the GIF preview and
 * the notice inside its panel, with positions measured from the parent's centre. The share button
 * is made before the preview, because GifPreview wires its click to the GifShare it creates.
 * Nothing here decides when the screen appears; the caller switches the objects on and off.
 */
#include "shell/GameOverKit.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/Engine.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/services/GifPreviewPlayer.h"
#include "engine/services/GifRecorder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "shell/GifShare.h"
#include "shell/InGameTitleController.h"
#include "shell/UiKit.h"

using namespace engine;

namespace shell::ui {
namespace {
// Pop in, then pulse with the burst turning slowly.
std::shared_ptr<AnimatorController> NoticeController() {
    // Built on the first call and then shared by every notice, so a change to these clips affects
    // them all.
    static const auto controller = [] {
        auto pop = std::make_shared<AnimationClip>("Pop", 0.45f, false);
        pop->Scale(0, {0.1f, 0.1f, 1}).Scale(0.25f, {1.25f, 1.25f, 1}).Scale(0.45f, {1, 1, 1});
        auto pulse = std::make_shared<AnimationClip>("Pulse", 1.0f, true);
        pulse->Scale(0, {1, 1, 1}).Scale(0.5f, {1.07f, 1.07f, 1}).Scale(1.0f, {1, 1, 1});
        // The path "Burst" has to match the child's name in BestNotice. Only that child turns, so
        // the text stays upright, while the scale keys have no path and act on the whole notice.
        pulse->Rotation(0, {0, 0, 0}, "Burst").Rotation(1.0f, {0, 0, -24}, "Burst");
        auto c = std::make_shared<AnimatorController>();
        c->AddState("Pop", pop);
        c->AddState("Pulse", pulse);
        // Exit time 1 means the whole of Pop, 0.45 seconds, plays before the looping Pulse takes
        // over. Pop ends at scale 1 and Pulse starts there, so the change shows no jump.
        c->AddTransition("Pop", "Pulse").ExitTime(1);
        return c;
    }();
    return controller;
}
}  // namespace

ResultsFrame ResultsPanel(Vec2 panelPos, const std::string& panelName) {
    ResultsFrame f;
    f.canvas = Canvas("ResultCanvas", 10);
    f.gameOver = Fill(f.canvas, "GameOverObject", colors::veil);
    // The panel is a child of the veil, so switching `gameOver` on or off takes the panel and
    // everything in it along.
    f.panel = &Picture(f.gameOver, panelName, "ui/gameover_panel.svg", panelPos, {900, 1200})
                   ->gameObject();
    return f;
}

ResultsFrame ResultsCard(Vec2 panelPos, Vec2 panelSize, Vec2 reference) {
    ResultsFrame f;
    f.canvas = Canvas("ResultCanvas", 10, reference);
    f.gameOver = Fill(f.canvas, "GameOverObject", colors::veil);
    f.panel = &Card(f.gameOver, "Panel", panelPos, panelSize)->gameObject();
    return f;
}

// The panel picture is 1200 high, so its top edge is 600 above the centre; at 502 the title's
// centre sits 98 below that edge.
Text* PanelTitle(GameObject* panel, const std::string& name, const std::string& text) {
    return Label(panel, name, text, 76, {0, 502}, {700, 100}, colors::white);
}

ScoreColumn ResultFigures(GameObject* panel, Vec2 at, const std::string& captionName,
                          const std::string& captionText, const std::string& scoreName,
                          const std::string& scoreText, const std::string& bestName,
                          int bestFontSize, float bestWidth) {
    ScoreColumn c;
    c.caption = Label(panel, captionName, captionText, 52, {at.x, at.y + 130}, {330, 80});
    c.score = Label(panel, scoreName, scoreText, 150, at, {330, 170}, colors::orange);
    // Starts empty, as the best score is known only to the game, which fills it in through the
    // returned pointer.
    c.best = Label(panel, bestName, "", bestFontSize, {at.x, at.y - 125}, {bestWidth, 70});
    return c;
}

Button* ShareButton(GameObject* parent, Vec2 pos, float diameter) {
    Button* share = IconButton(parent, "ShareButton", "ui/icon_share.svg", pos, diameter);
    // A 40-point caption 30 below the button's rim; buttons under 170 across scale it down.
    const float k = std::min(1.0f, diameter / 170);
    // For a button 136 across, k is 0.8: the caption is 32 points in a box 48 high, centred 98
    // below the button's centre (68 + 30). At 170 and above k stays 1. Rounding matters, since a
    // float product just under 32 would otherwise be cut to 31.
    Label(&share->gameObject(), "Caption", "Share", static_cast<int>(std::lround(40 * k)),
          {0, -(diameter / 2 + 30)}, {220, 60 * k});
    return share;
}

Button* ShareTextButton(GameObject* parent, Vec2 pos, Vec2 size) {
    return TextButton(parent, "ShareButton", "Share", pos, size, ButtonStyle::Secondary, 56);
}

::GifShare* GifPreview(GameObject* parent, Vec2 pos, Vec2 size, Button* share, int captureWidth) {
    // The frame is 30 larger than the preview both ways, a border of 15 on each side: 315 x 560
    // gets a frame of 345 x 590. It is made first so that it lies behind the preview.
    Card(parent, "PreviewFrame", pos, {size.x + 30, size.y + 30}, colors::ink);
    GameObject* previewObj = Group(parent, "GifPreview", pos, size);
    auto* raw = previewObj->AddComponent<RawImage>();
    raw->color = colors::ink;  // dark until the preview plays (then white, untinted frames)
    raw->raycastTarget = false;
    auto* preview = previewObj->AddComponent<GifPreviewPlayer>();
    preview->image = raw;
    Text* generating = Label(parent, "GeneratingPreviewMsg", "Making your GIF...", 44, pos,
                             {size.x - 40, 120}, colors::white);

    // The recorder and GifShare go on an object made without `parent`, since capture runs during
    // play, when the results panels are hidden.
    GameObject* host = NewObject("GifShare");
    auto* rec = host->AddComponent<GifRecorder>();
    rec->framesPerSecond = 15;
    rec->captureWidth = captureWidth;
    // 150 frames at 15 a second make a clip of 10 seconds. Change the two rates together, or the
    // GIF plays faster or slower than the game did.
    rec->maxFramesKept = 150;
    rec->playbackFramesPerSecond = 15;
    rec->loop = true;
    auto* gif = host->AddComponent<::GifShare>();
    gif->_capturePreview = preview;
    gif->GeneratingPreviewMsg = &generating->gameObject();
    // Without a share button the preview is still built and returned; there is just no click to
    // wire up.
    if (share) {
        gif->ShareButton = &share->gameObject();
        share->onClick.Subscribe(gif, &::GifShare::OnClickShare);
    }
    return gif;
}

SharePieces ShareWithPreview(GameObject* parent, Vec2 buttonPos, float buttonDiameter,
                             Vec2 previewPos, Vec2 previewSize) {
    SharePieces s;
    s.button = ShareButton(parent, buttonPos, buttonDiameter);
    s.gif = GifPreview(parent, previewPos, previewSize, s.button, 270);
    return s;
}

// The group has the size of the panel picture, so with the same `panelPos` a position here lands
// on the same spot as it would inside the panel.
SharePieces ShareOverlay(GameObject* canvas, Vec2 panelPos, Vec2 buttonPos, float buttonDiameter,
                         Vec2 previewPos, Vec2 previewSize) {
    GameObject* group = Group(canvas, "ShareUI", panelPos, {900, 1200});
    SharePieces s = ShareWithPreview(group, buttonPos, buttonDiameter, previewPos, previewSize);
    s.group = group;
    return s;
}

void NavigationRow(GameObject* parent, InGameTitleController* nav, Vec2 centre, float spacing,
                   float diameter) {
    struct NavButton {
        const char* op;
        const char* icon;
        const char* caption;
        void (InGameTitleController::*fn)();
    };
    const NavButton buttons[] = {
        {"OnClickRestart", "ui/icon_restart.svg", "Again", &InGameTitleController::OnClickRestart},
        {"onClickBack", "ui/icon_back.svg", "Menu", &InGameTitleController::onClickBack},
        {"onClickHome", "ui/icon_home.svg", "Home", &InGameTitleController::onClickHome},
    };
    // The index is shifted by one to centre the row: with centre x 0 and spacing 250 the buttons
    // stand at -250, 0 and 250. `op` names the button object and, with "Caption" added, its label.
    // A null `nav` leaves the buttons without an action.
    for (int i = 0; i < 3; ++i) {
        const NavButton& b = buttons[i];
        const Vec2 at{centre.x + (i - 1) * spacing, centre.y};
        Button* button = IconButton(parent, b.op, b.icon, at, diameter);
        if (nav) button->onClick.Subscribe(nav, b.fn);
        Label(parent, std::string(b.op) + "Caption", b.caption, 40,
              {at.x, at.y - diameter / 2 - 30}, {220, 60});
    }
}

GameObject* BestNotice(GameObject* parent, const std::string& text, Vec2 pos, float size,
                       Color textColor) {
    GameObject* notice = Group(parent, "HighScoreTextObject", pos, {size, size});
    Picture(notice, "Burst", "ui/highscore_burst.svg", {0, 0}, {size, size});
    // The text box is a fixed share of the burst so that the line stays inside it: a size of 300
    // gives 159 x 126.
    Label(notice, "NoticeText", text, 50, {0, 0}, {size * 0.53f, size * 0.42f}, textColor);
    notice->AddComponent<Animator>()->controller = NoticeController();
    notice->SetActive(false);
    return notice;
}

}  // namespace shell::ui
