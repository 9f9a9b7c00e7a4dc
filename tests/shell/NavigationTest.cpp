/*
 * Checks which scene the title controller's operations and the back key lead to. All scenes are
 * empty, so the name of the active one is the whole result. Each step starts from "Start", acts,
 * then ticks the engine so that a requested load takes effect. A name still reading "Start"
 * therefore means that nothing was loaded.
 */
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/input/Input.h"
#include "shell/BackAndroid.h"
#include "shell/GameTable.h"
#include "shell/InGameTitleController.h"
#include "tests/shell/ShellTestFixture.h"

using namespace engine;
using shell::InGameTitleController;

namespace {
class NavigationTest : public mugloo_test::ShellFixture {
  protected:
    void SetUp() override {
        mugloo_test::ShellFixture::SetUp();
        eng->RegisterScene("Start", [] {});
        for (const auto& g : shell::kGames) RegisterEmptyScenes({g.titleScene, g.gameScene});
        RegisterEmptyScenes({shell::kHomeScene});
        eng->LoadScene("Start");
        eng->Tick(1.0 / 60);
    }
    // Presses one operation of a title controller with `id` and returns the scene reached.
    std::string After(const std::string& id, void (InGameTitleController::*op)()) {
        // Back to "Start" each time, so an operation that does nothing cannot be mistaken for one
        // that reached the scene of the call before.
        eng->LoadScene("Start");
        eng->Tick(1.0 / 60);
        auto* c = NewObject("Title")->AddComponent<InGameTitleController>();
        c->GameId = id;
        (c->*op)();
        eng->Tick(1.0 / 60);
        return eng->activeSceneName();
    }
};
}  // namespace

TEST_F(NavigationTest, GameIdsLeadToTheirScenes) {
    for (const auto& g : shell::kGames) {
        EXPECT_EQ(After(g.gameId, &InGameTitleController::OnClickStart), g.gameScene);
        EXPECT_EQ(After(g.gameId, &InGameTitleController::OnClickRestart), g.gameScene);
        EXPECT_EQ(After(g.gameId, &InGameTitleController::onClickBack), g.titleScene);
    }
}

TEST_F(NavigationTest, UnknownGameIdsStayButHomeStillWorks) {
    // " 1" and "1 " show that ids are compared exactly, with no trimming of spaces. Home needs no
    // id, so it works for all four.
    for (const char* id : {"9", "", " 1", "1 "}) {
        EXPECT_EQ(After(id, &InGameTitleController::OnClickStart), "Start") << "'" << id << "'";
        EXPECT_EQ(After(id, &InGameTitleController::OnClickRestart), "Start") << "'" << id << "'";
        EXPECT_EQ(After(id, &InGameTitleController::onClickBack), "Start") << "'" << id << "'";
        EXPECT_EQ(After(id, &InGameTitleController::onClickHome), "HomeScene") << "'" << id << "'";
    }
}

TEST_F(NavigationTest, BackKeyGoesToTheParentSceneOrQuits) {
    auto* input = eng->AddSubsystem(std::make_unique<InputSystem>());
    auto* back = NewObject("Back")->AddComponent<shell::BackAndroid>();
    back->ParentLeveleName = "HomeScene";
    eng->Tick(1.0 / 60);
    EXPECT_EQ(eng->activeSceneName(), "Start") << "nothing happens without the key";
    input->KeyDown(KeyCode::Escape);
    eng->Tick(1.0 / 60);
    // The second tick lets the scene change asked for by the key take effect.
    eng->Tick(1.0 / 60);
    EXPECT_EQ(eng->activeSceneName(), "HomeScene");

    // The key is released first, so that the next KeyDown is a new press.
    input->KeyUp(KeyCode::Escape);
    // The first back object went with the "Start" scene, so HomeScene gets its own. Here "Quit" is
    // not loaded as a scene but asks the application to quit.
    NewObject("Back")->AddComponent<shell::BackAndroid>()->ParentLeveleName = "Quit";
    Application::ClearQuit();
    eng->Tick(1.0 / 60);
    input->KeyDown(KeyCode::Escape);
    eng->Tick(1.0 / 60);
    EXPECT_TRUE(Application::quitRequested());
    Application::ClearQuit();
}
