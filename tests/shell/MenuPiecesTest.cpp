// The standard menu pieces every game's scenes are built from: the title menu's hub and
// buttons lead where their names say, the mute button mutes, a HUD counter holds its icon and
// figure, and the results' share corner shares the GIF its preview shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/services/GifPreviewPlayer.h"
#include "engine/services/ShareSheet.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/AudioController.h"
#include "shell/GameOverKit.h"
#include "shell/GameTable.h"
#include "shell/GifShare.h"
#include "shell/InGameTitleController.h"
#include "shell/TitleKit.h"
#include "shell/UiKit.h"
#include "tests/shell/ShellTestFixture.h"

namespace menu_pieces_test {

// Registers an empty scene for every title, game and home name, so a button or key can be judged
// by the active scene's name alone, without building any real game.
class MenuPiecesTest : public mugloo_test::ShellFixture {
  protected:
    void SetUp() override {
        mugloo_test::ShellFixture::SetUp();
        for (const auto& g : shell::kGames) RegisterEmptyScenes({g.titleScene, g.gameScene});
        RegisterEmptyScenes({shell::kHomeScene, "Start"});
        StartOver();
    }
    // Loading "Start" drops the pieces the previous case built. It also gives a known name to
    // compare with when a press should lead nowhere.
    void StartOver() {
        eng->LoadScene("Start");
        Frames(1);
    }
    // Name of the object one level up, or "" for an object at the root of the scene.
    static std::string ParentName(const engine::GameObject& o) {
        const engine::Transform* p = o.transform().parent();
        return p ? p->gameObject().name : "";
    }
};

}  // namespace menu_pieces_test

using menu_pieces_test::MenuPiecesTest;

TEST_F(MenuPiecesTest, TitleButtonsAndTheBackKeyLeadWhereTheirNamesSay) {
    // Not the first game: a hub that kept the default id would still reach game "1".
    const shell::GameEntry& game = shell::kGames[4];
    auto* input = eng->AddSubsystem(std::make_unique<engine::InputSystem>());
    const struct {
        const char* name;  // what scripts press
        // Kept as a function because the button needs a canvas and hub that exist only once
        // StartOver has loaded the case's scene.
        std::function<engine::Button*(engine::GameObject*, shell::InGameTitleController*)> make;
        std::string reached;
    } cases[] = {
        {"OnClickStart",
         [](engine::GameObject* c, shell::InGameTitleController* hub) {
             return shell::ui::PlayButton(c, hub, {0, 520});
         },
         game.gameScene},
        {"onClickHome",
         [](engine::GameObject* c, shell::InGameTitleController* hub) {
             return shell::ui::HomeButton(c, hub, {130, 130});
         },
         shell::kHomeScene},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        StartOver();
        shell::InGameTitleController* hub = shell::ui::NavigationHub(game.gameId, "HomeScene");
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(hub->gameObject().name, "InGameTitleController");
        engine::Button* b = k.make(shell::ui::Canvas("Canvas"), hub);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->gameObject().name, k.name);
        b->Press();
        // The scene change is visible only after a frame has run.
        Frames(1);
        EXPECT_EQ(eng->activeSceneName(), k.reached);
    }

    // The hub's back key loads the scene it names (a title menu's goes home, a game's to its
    // title menu); a hub that names none leaves the key alone.
    const struct {
        std::string backTo, reached;
    } backs[] = {
        {shell::kHomeScene, shell::kHomeScene}, {game.titleScene, game.titleScene}, {"", "Start"}};
    for (const auto& b : backs) {
        SCOPED_TRACE("back to '" + b.backTo + "'");
        StartOver();
        shell::ui::NavigationHub(game.gameId, b.backTo);
        // The hub gets a frame in the scene before the key goes down.
        Frames(1);
        input->KeyDown(engine::KeyCode::Escape);
        // Two frames: the key has to be read and the scene change it asks for has to take effect.
        Frames(2);
        EXPECT_EQ(eng->activeSceneName(), b.reached);
        // The input system lives on across the cases, so the key is let go here; otherwise the
        // next KeyDown would not be a new press.
        input->KeyUp(engine::KeyCode::Escape);
        Frames(1);
    }

    // Without a hub the buttons are there and a press goes nowhere.
    StartOver();
    engine::GameObject* canvas = shell::ui::Canvas("Canvas");
    // Both factories accept a null hub and still return a button, which is pressed here to show
    // that it leaves the scene alone.
    shell::ui::PlayButton(canvas, nullptr, {0, 520})->Press();
    shell::ui::HomeButton(canvas, nullptr, {130, 130})->Press();
    Frames(1);
    EXPECT_EQ(eng->activeSceneName(), "Start");
}

TEST_F(MenuPiecesTest, TheTitleMuteButtonMutesTheAppAndKnowsTheMusic) {
    auto* music = NewObject("Music")->AddComponent<engine::AudioSource>();
    engine::Button* mute = shell::ui::MuteButton(shell::ui::Canvas("Canvas"), music, {-130, 130});
    ASSERT_NE(mute, nullptr);
    EXPECT_EQ(mute->gameObject().name, "OnClickVolume");
    auto* ac = mute->gameObject().GetComponent<shell::AudioController>();
    ASSERT_NE(ac, nullptr);
    // The controller must hold the very source that was passed in, as that is the music it is to
    // act on.
    EXPECT_EQ(ac->audioSource.get(), music);
    auto* picture = mute->gameObject().GetComponent<engine::Image>();
    ASSERT_NE(picture, nullptr);
    // With no `off` picture, the comparison after the first press could hold between two null
    // sprites and prove nothing.
    ASSERT_NE(ac->off, nullptr);
    Frames(1);

    // Two presses make a round trip: the stored value goes to 1 with the `off` picture, then back
    // to 0 with the `on` picture.
    mute->Press();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Mute"), 1);
    EXPECT_EQ(picture->sprite, ac->off);
    mute->Press();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Mute"), 0);
    EXPECT_EQ(picture->sprite, ac->on);
}

TEST_F(MenuPiecesTest, ACounterPillHoldsItsIconThenItsFigure) {
    engine::GameObject* hud = shell::ui::Canvas("Canvas");
    // Distinct values throughout, so that a swapped position or size would show. The final 64
    // comes back below as the figure's font size.
    const shell::ui::CounterLayout layout{{-110, 0}, {90, 90}, {45, 2}, {200, 100}, 64};
    const shell::ui::LabelledPill c =
        shell::ui::Counter(hud, "TimerPill", {1, 1}, {-230, -110}, {360, 120}, "ClockIcon",
                           shell::ui::kClockIcon, "GameTimer", "45", layout);
    ASSERT_NE(c.pill, nullptr);
    ASSERT_NE(c.text, nullptr);
    engine::GameObject& pill = c.pill->gameObject();
    EXPECT_EQ(pill.name, "TimerPill");
    EXPECT_EQ(ParentName(pill), "Canvas");
    auto* rt = pill.GetComponent<engine::RectTransform>();
    ASSERT_NE(rt, nullptr);
    // Anchored at (1, 1) with a negative offset, so the pill lies inwards from that corner.
    EXPECT_EQ(rt->anchorMin, (engine::Vec2{1, 1}));
    EXPECT_EQ(rt->anchoredPosition, (engine::Vec2{-230, -110}));
    EXPECT_EQ(rt->sizeDelta, (engine::Vec2{360, 120}));

    // The icon first, so the figure draws over it where they meet.
    ASSERT_EQ(pill.transform().childCount(), 2);
    engine::GameObject& icon = pill.transform().GetChild(0)->gameObject();
    EXPECT_EQ(icon.name, "ClockIcon");
    ASSERT_NE(icon.GetComponent<engine::Image>(), nullptr);
    EXPECT_EQ(icon.GetComponent<engine::RectTransform>()->anchoredPosition, layout.iconPos);
    // Compares addresses: the returned text must be the pill's own second child and not merely one
    // with the same name.
    EXPECT_EQ(&pill.transform().GetChild(1)->gameObject(), &c.text->gameObject());
    EXPECT_EQ(c.text->gameObject().name, "GameTimer");
    EXPECT_EQ(c.text->text, "45");
    EXPECT_EQ(c.text->fontSize, 64);
    EXPECT_EQ(c.text->color, shell::ui::colors::white);
    EXPECT_EQ(c.text->gameObject().GetComponent<engine::RectTransform>()->sizeDelta,
              layout.textSize);
}

TEST_F(MenuPiecesTest, ATextPillCarriesOneWhiteLineAtItsCentre) {
    engine::GameObject* canvas = shell::ui::Canvas("Canvas");
    const shell::ui::LabelledPill t =
        shell::ui::TextPill(canvas, "BestScore", {0.5f, 1}, {0, -420}, {560, 120}, "HighScoreText",
                            "Best: 12", 56, {500, 90});
    ASSERT_NE(t.pill, nullptr);
    ASSERT_NE(t.text, nullptr);
    engine::GameObject& pill = t.pill->gameObject();
    EXPECT_EQ(pill.name, "BestScore");
    // Checks anchorMax where the counter test checks anchorMin, so between them both ends of the
    // anchor are covered.
    EXPECT_EQ(pill.GetComponent<engine::RectTransform>()->anchorMax, (engine::Vec2{0.5f, 1}));
    // A single child: unlike a counter, this pill has no icon.
    ASSERT_EQ(pill.transform().childCount(), 1);
    EXPECT_EQ(&pill.transform().GetChild(0)->gameObject(), &t.text->gameObject());
    EXPECT_EQ(t.text->gameObject().name, "HighScoreText");
    EXPECT_EQ(t.text->text, "Best: 12");
    EXPECT_EQ(t.text->fontSize, 56);
    EXPECT_EQ(t.text->color, shell::ui::colors::white);
    const auto* rt = t.text->gameObject().GetComponent<engine::RectTransform>();
    // A zero offset keeps the line at the pill's centre. Its 500 by 90 box fits inside the 560 by
    // 120 pill.
    EXPECT_EQ(rt->anchoredPosition, (engine::Vec2{0, 0}));
    EXPECT_EQ(rt->sizeDelta, (engine::Vec2{500, 90}));
    // GameObject::Find, as scripts and game code look it up, reaches the line by its path.
    EXPECT_EQ(engine::GameObject::Find("Canvas/BestScore/HighScoreText"), &t.text->gameObject());
}

TEST_F(MenuPiecesTest, TheShareCornerSharesTheGifItsPreviewShows) {
    // Headless, so that pressing the button below writes to the log and opens no real share sheet.
    engine::ShareSheet::SetHeadlessForTesting(true);
    for (const bool overlay : {true, false}) {
        SCOPED_TRACE(overlay ? "over the panel" : "in the panel");
        StartOver();
        const shell::ui::ResultsFrame frame = shell::ui::ResultsPanel({0, -30});
        // Two ways to build the same corner. The overlay makes a group of its own under the
        // canvas, while the other puts its pieces straight into the results panel and returns no
        // group.
        const shell::ui::SharePieces s =
            overlay ? shell::ui::ShareOverlay(frame.canvas, {0, -30}, {215, -90})
                    : shell::ui::ShareWithPreview(frame.panel, {215, -170}, 170, {-185, 0});
        ASSERT_NE(s.button, nullptr);
        ASSERT_NE(s.gif, nullptr);
        // The object both pieces must hang from: the overlay's group, or the panel itself.
        engine::GameObject* holder = overlay ? s.group : frame.panel;
        ASSERT_NE(holder, nullptr);
        // A group exists exactly when the overlay was built.
        EXPECT_EQ(s.group == nullptr, !overlay);
        if (overlay) {
            EXPECT_EQ(s.group->name, "ShareUI");
            EXPECT_EQ(ParentName(*s.group), "ResultCanvas");
        }
        EXPECT_EQ(ParentName(s.button->gameObject()), holder->name);
        ASSERT_NE(s.gif->_capturePreview.get(), nullptr);
        EXPECT_EQ(ParentName(s.gif->_capturePreview->gameObject()), holder->name);
        // The share component shows and hides its ShareButton, so it has to be this same button
        // object.
        EXPECT_EQ(s.gif->ShareButton.get(), &s.button->gameObject());

        // Without this, the request logged by the first round could satisfy the check in the
        // second.
        engine::Debug::Clear();
        s.button->Press();
        // The press is wired to the share component returned with the button, so the log names
        // that component's file.
        EXPECT_TRUE(engine::Debug::Contains("Share request: file " + s.gif->fileNamePath));
    }
    // The switch is static, so it is reset for the tests that follow in the same process.
    engine::ShareSheet::SetHeadlessForTesting(std::nullopt);
}

TEST_F(MenuPiecesTest, TheResultFiguresStackCaptionScoreAndBest) {
    const shell::ui::ResultsFrame frame = shell::ui::ResultsPanel({0, -30});
    // The position given is that of the score. The caption goes 130 above it and the best 125
    // below: 110 + 130 = 240 and 110 - 125 = -15, all at x 215.
    const shell::ui::ScoreColumn c =
        shell::ui::ResultFigures(frame.panel, {215, 110}, "ScoreCaption", "Score", "ResultScore",
                                 "0", "ResultBest", 40, 400);
    ASSERT_NE(c.caption, nullptr);
    ASSERT_NE(c.score, nullptr);
    ASSERT_NE(c.best, nullptr);
    const struct {
        engine::Text* text;
        const char* name;
        const char* shows;
        engine::Vec2 pos;
    } want[] = {{c.caption, "ScoreCaption", "Score", {215, 240}},
                {c.score, "ResultScore", "0", {215, 110}},
                {c.best, "ResultBest", "", {215, -15}}};
    for (const auto& w : want) {
        SCOPED_TRACE(w.name);
        EXPECT_EQ(w.text->gameObject().name, w.name);
        EXPECT_EQ(ParentName(w.text->gameObject()), "Panel");
        EXPECT_EQ(w.text->text, w.shows);
        EXPECT_EQ(w.text->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition,
                  w.pos);
    }
    EXPECT_EQ(c.score->color, shell::ui::colors::orange);
    // The 40 and 400 passed at the end are the best line's font size and width.
    EXPECT_EQ(c.best->fontSize, 40);
    EXPECT_EQ(c.best->gameObject().GetComponent<engine::RectTransform>()->sizeDelta.x, 400);
}
