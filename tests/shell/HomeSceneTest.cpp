// The home screen as built for the app: its panels, the back key, and what it shows after the
// character panel changed the characters.
#include <gtest/gtest.h>

#include "characters/PlayerMenuController.h"
#include "characters/PlayerMenuItem.h"
#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/HomeScene.h"
#include "shell/TitleController.h"
#include "tests/characters/CharacterFixture.h"

using namespace engine;

namespace {

// Adds the home scene to the character fixture, whose engine, input and player data the tests
// share. The quit request is static, so it is cleared on both sides of each test.
class HomeSceneTest : public mugloo_test::CharacterFixture {
  protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        shell::RegisterHomeScene(*eng);
        Application::ClearQuit();
    }
    void TearDown() override {
        Application::ClearQuit();
        CharacterFixture::TearDown();
    }
    // Loads the scene anew and returns its controller. A controller from an earlier call belongs
    // to the replaced scene and must not be used again.
    shell::TitleController* Home() {
        Load("HomeScene");
        Frames(1);
        return eng->FindObjectOfType<shell::TitleController>();
    }
    // One full key press. The release gets a frame of its own, so that the next call counts as a
    // new press and not as a key still held.
    void Back() {
        input->KeyDown(KeyCode::Escape);
        Frames(1);
        input->KeyUp(KeyCode::Escape);
        Frames(1);
    }
    SpritePtr HomeFace() {
        return eng->Find("CustomSprite")->GetComponent<SpriteRenderer>()->sprite;
    }
};

TEST_F(HomeSceneTest, BackClosesTheTopmostOpenPanelFirstAndQuitsOnlyWithNoneOpen) {
    shell::TitleController* tc = Home();
    ASSERT_NE(tc, nullptr);
    // Opened from the bottom up: games, characters, privacy policy. The back key must close them
    // in the reverse order.
    tc->ClickOpenGameSelectPanel();
    tc->ClickMyCharacters();
    tc->ClickPrivacyPolicy();
    Frames(1);
    struct Step {
        bool privacy, characters, games, quit;  // what is open (and whether quit was asked) after
    };
    // One row per back press. Each of the first three closes exactly one panel and asks for no
    // quit; only the fourth, with nothing left open, does.
    const Step steps[] = {
        {false, true, true, false},
        {false, false, true, false},
        {false, false, false, false},
        {false, false, false, true},
    };
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("back press " + std::to_string(++n));
        Back();
        EXPECT_EQ(tc->PrivacyPolicyCanvas->activeSelf(), s.privacy);
        EXPECT_EQ(tc->PlayerSelect->activeSelf(), s.characters);
        EXPECT_EQ(tc->GameSelect->activeSelf(), s.games);
        EXPECT_EQ(Application::quitRequested(), s.quit);
    }
}

TEST_F(HomeSceneTest, DeletingEveryCharacterBringsBackTheCartoonFaceAndTheHint) {
    shell::TitleController* tc = Home();
    // Taken while there are no characters and kept as a pointer, so the end of the test can check
    // that this very sprite returns.
    const SpritePtr cartoon = HomeFace();
    ASSERT_TRUE(cartoon);
    const std::string a = Data().AddPlayer(Face("capture_a.png", Color::green()));
    Data().AddPlayer(Face("capture_b.png", Color::blue()));
    Data().DefaultCharacterId = a;
    // Loaded again so that the scene starts with the two characters and the default set above.
    tc = Home();
    EXPECT_NE(HomeFace(), cartoon) << "the default's face is shown";
    EXPECT_FALSE(tc->InfoFirstPlayIcon->activeSelf());

    tc->ClickMyCharacters();
    Frames(1);
    auto* menu = tc->PlayerSelect->GetComponent<characters::PlayerMenuController>();
    ASSERT_EQ(menu->PlayerItems.size(), 2u);
    // Deleting the default passes it on, and that tile is marked.
    menu->PlayerItems[0]->GetComponent<characters::PlayerMenuItem>()->CloseButton->Press();
    Frames(1);
    // The tile is fetched from the list again after the deletion, because the earlier index 0 was
    // the deleted one.
    ASSERT_EQ(menu->PlayerItems.size(), 1u);
    auto* left = menu->PlayerItems[0]->GetComponent<characters::PlayerMenuItem>();
    EXPECT_TRUE(left->SelectedIcon->activeSelf());
    // One character remains, so the hint stays hidden until the second deletion.
    EXPECT_FALSE(tc->InfoFirstPlayIcon->activeSelf());
    left->CloseButton->Press();
    Frames(1);
    EXPECT_TRUE(tc->InfoFirstPlayIcon->activeSelf()) << "no character left: the hint is back";

    Back();  // closes the panel as its close button does
    EXPECT_FALSE(tc->PlayerSelect->activeSelf());
    // The scene was not loaded again after the deletions, so the face has to change back in place.
    EXPECT_EQ(HomeFace(), cartoon) << "the deleted face is gone from the home screen";
    EXPECT_TRUE(tc->InfoFirstPlayIcon->activeSelf());
    // The panel used up this back press, so it must not count as a request to quit as well.
    EXPECT_FALSE(Application::quitRequested());
}

TEST_F(HomeSceneTest, TheFirstPlayHintHidesWhileTheGameListIsOpen) {
    struct Case {
        bool withCharacter;
    };
    // The order matters: the added character stays in the data, so the case without one has to
    // come first.
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.withCharacter ? "with a character" : "without characters");
        if (c.withCharacter) Data().AddPlayer(Face("capture_a.png", Color::green()));
        shell::TitleController* tc = Home();
        ASSERT_NE(tc, nullptr);
        EXPECT_EQ(tc->InfoFirstPlayIcon->activeSelf(), !c.withCharacter);
        tc->ClickOpenGameSelectPanel();
        Frames(1);
        EXPECT_FALSE(tc->InfoFirstPlayIcon->activeSelf()) << "no bubble under the list";
        tc->ClickCloseGameSelectPanel();
        Frames(1);
        // Closing the list must not simply show the hint again. With a character it was hidden
        // before the list opened and has to stay so.
        EXPECT_EQ(tc->InfoFirstPlayIcon->activeSelf(), !c.withCharacter);
    }
}

}  // namespace

TEST_F(HomeSceneTest, EachPlayableGamesTileShowsItsBestOnceThereIsOne) {
    // Title scenes of three games, so their tiles are playable ones.
    for (const char* scene : {"MainMenuChef", "MainMenuInvaders", "MainMenuGoalkeeper"})
        eng->RegisterScene(scene, [] {});
    // Two bests under different keys: 12 must turn up on the Chef tile and 3 on the Invaders tile.
    // They are stored before the home scene loads.
    PlayerPrefs::SetInt("highscore-g2", 12);
    PlayerPrefs::SetInt("rounds", 3);
    Home()->ClickOpenGameSelectPanel();
    Frames(1);
    // Returns the text of the tile's "Best" child, or "" if it has none. A missing tile or label
    // gives a marker text instead, so neither can pass for a tile that rightly shows no best.
    auto bestOn = [&](const char* tile) -> std::string {
        GameObject* t = eng->Find(tile);
        if (!t) return "<no tile>";
        Transform* best = t->transform().Find("Best");
        if (!best) return "";
        Text* label = best->gameObject().GetComponentInChildren<Text>();
        return label ? label->text : "<no label>";
    };
    const struct {
        const char* tile;
        const char* shown;
    } cases[] = {
        {"ClickButtonPlayChef", "Best: 12"},
        {"ClickButtonPlayInvaders", "Best: 3"},  // its best is a wave
        {"ClickButtonPlayGoalkeeper", ""},       // keeps no best
        {"ClickButtonPlayMole", ""},             // not built here: "Coming soon" instead
    };
    for (const auto& c : cases) EXPECT_EQ(bestOn(c.tile), c.shown) << c.tile;
}
