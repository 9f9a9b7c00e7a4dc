/*
 * Runs short text scripts through Runner against a small made-up game and checks the returned
 * status and message, the counters of the test components and the JSON dumps. The fixture starts
 * in OtherScene at frame 0; loading MenuScene builds the objects that most scripts address and
 * sets the fixture's button and probe. Each Run call makes a new Runner over the same Engine, so
 * scene, time and preferences carry over between scripts of one test. Preferences, picker answers,
 * the quit flag and added commands are static state, which has to be reset before the next test.
 */
#include "tests/support/TempDir.h"
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/Runner.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/OptionList.h"
#include "engine/PlayerPrefs.h"
#include "engine/Pressable.h"
#include "engine/Screen.h"
#include "engine/TextSource.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/services/PickerAnswers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"

using namespace engine;
using app::Runner;
using app::ScriptResult;
using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace {
// A button as the UI draws it: pressable while interactable; counts its clicks on a label.
class TestButton : public Component, public Pressable {
  public:
    bool interactable = true;
    // May be empty: the button on the Hidden object is given no label, so Press checks before
    // moving it.
    Ref<GameObject> label;
    int clicks = 0;
    bool CanPress() const override { return interactable && isActiveAndEnabled(); }
    // Leaves a trace in three parts of a dump at once: the log, the preferences and an object's
    // position. 0.1f is used because it has no exact binary form, which shows how floats are
    // written.
    void Press() override {
        ++clicks;
        Debug::Log(name() + " clicked");
        PlayerPrefs::SetInt("clicks", clicks);
        PlayerPrefs::SetFloat("volume", 0.1f);
        if (label) label->transform().SetPosition({1.5f, -2, 0.1f});
    }
};

class TestLabel : public Component, public TextSource {
  public:
    std::string text = "Ready";
    std::string DisplayedText() const override { return text; }
};

// Has a fixed three options, so valid indexes are 0 to 2. SelectOption stores what it gets without
// a check; the script command is expected to refuse an index outside the range first.
class TestDropdown : public Component, public OptionList {
  public:
    int selected = 0;
    int optionCount() const override { return 3; }
    int selectedIndex() const override { return selected; }
    void SelectOption(int i) override { selected = i; }
};

// Records what the game sees of the input, frame by frame.
class InputProbe : public Component {
  public:
    std::vector<Touch> began, ended;
    int moved = 0;
    int spaceDown = 0, spaceUp = 0;
    float tilt = 0;
    // Runs once a frame, so moved counts frames with a moving touch rather than swipes. The key
    // calls return bool and add 0 or 1, and tilt keeps just the latest frame's value.
    void Update() override {
        for (const Touch& t : Input::touches()) {
            if (t.phase == TouchPhase::Began) began.push_back(t);
            if (t.phase == TouchPhase::Ended) ended.push_back(t);
            if (t.phase == TouchPhase::Moved) ++moved;
        }
        spaceDown += Input::GetKeyDown(KeyCode::Space);
        spaceUp += Input::GetKeyUp(KeyCode::Space);
        tilt = Input::acceleration().x;
    }
};

class RunnerTest : public ::testing::Test {
  protected:
    // The process id keeps test processes running side by side out of each other's files.
    fs::path dir = mugloo_test::TempRoot() / ("mugloo-runner-" + std::to_string(getpid()));
    // PlayerPrefs is handed a plain pointer to this store, so the fixture owns it and TearDown
    // detaches it before it is destroyed.
    std::unique_ptr<PreferenceStore> prefs;
    Engine engine;
    Ref<TestButton> button;
    Ref<InputProbe> probe;

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        prefs = std::make_unique<PreferenceStore>((dir / "prefs.json").string());
        PlayerPrefs::Use(prefs.get());
        Screen::SetSize(540, 960);
        // Drops log lines left by earlier tests, which would otherwise turn up in the first dump.
        Debug::Clear();
        engine.AddSubsystem(std::make_unique<InputSystem>());
        engine.RegisterScene("MenuScene", [this] {
            GameObject* canvas = NewObject("Canvas");
            GameObject* panel = NewObject("Panel", &canvas->transform());
            GameObject* label = NewObject("ScoreText", &panel->transform());
            label->AddComponent<TestLabel>();
            // A decoy with the button's name but no pressable component comes first.
            NewObject("OnClickStart");
            GameObject* start = NewObject("OnClickStart", &panel->transform());
            start->tag = "Button";
            start->transform().SetLocalPosition({0, 1, 0});
            button = start->AddComponent<TestButton>();
            button->label = label;
            GameObject* hidden = NewObject("Hidden", &canvas->transform());
            hidden->AddComponent<TestButton>();
            // Inactive but still in the scene: press has to refuse it, while a dump still lists it
            // with active false.
            hidden->SetActive(false);
            NewObject("ageDropdown", &panel->transform())->AddComponent<TestDropdown>();
            probe = NewObject("Probe")->AddComponent<InputProbe>();
        });
        engine.RegisterScene("OtherScene", [] { NewObject("Other"); });
        // The order matters to scripts that load by position: OtherScene is #0 and MenuScene is
        // #1.
        engine.SetSceneList({"OtherScene", "MenuScene"});
        // LoadScene only requests the scene and the next call carries it out. No frame runs, so
        // time and frame count are still zero when a test begins.
        engine.LoadScene(0);
        engine.ProcessPendingSceneLoad();
    }
    // Clears the static state. A quit flag left set, or a picker answer left queued, would reach
    // the next test's script.
    void TearDown() override {
        PlayerPrefs::Use(nullptr);
        PickerAnswers::Clear();
        Application::ClearQuit();
        fs::remove_all(dir);
    }
    // The name passed here is only the label put in front of error messages, as in "test.txt:3:";
    // no such file is read.
    ScriptResult Run(const std::string& script) {
        Runner runner(engine);
        return runner.RunScript(script, "test.txt");
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    Json ReadJson(const std::string& name) const {
        auto text = Files::ReadAll(Path(name));
        EXPECT_TRUE(text.has_value()) << name;
        return text ? Json::parse(*text) : Json();
    }
    // The result points into dump, so the caller must keep that Json in a variable for as long as
    // it uses the pointer. Null means no object has this full path.
    static const Json* FindObject(const Json& dump, const std::string& path) {
        for (const Json& o : dump["objects"])
            if (o["path"] == path) return &o;
        return nullptr;
    }
};

TEST_F(RunnerTest, PressingAButtonByNameShowsItsEffectInTheDump) {
    const std::string script =
        "# a player's short session\n"
        "load MenuScene\n"
        "dump " +
        Path("before.json") +
        "\n"
        "press OnClickStart   # the button, not the decoy of the same name\n"
        "frames 2\n"
        "dump " +
        Path("after.json") + "\n";
    ScriptResult r = Run(script);
    ASSERT_EQ(r.status, 0) << r.message;
    EXPECT_EQ(button->clicks, 1);

    Json before = ReadJson("before.json"), after = ReadJson("after.json");
    EXPECT_EQ(after["scene"], "MenuScene");
    // load runs one frame, then two more frames: three frames of 1/60 s since the start.
    EXPECT_NEAR(after["time"].get<double>(), 3.0 / 60, 1e-9);
    EXPECT_NEAR(before["time"].get<double>(), 1.0 / 60, 1e-9);

    // The full path tells the button from the decoy, which has no parent and is therefore listed
    // as plain OnClickStart.
    const Json* start = FindObject(after, "Canvas/Panel/OnClickStart");
    ASSERT_NE(start, nullptr) << after.dump(2);
    EXPECT_EQ((*start)["name"], "OnClickStart");
    EXPECT_EQ((*start)["tag"], "Button");
    EXPECT_EQ((*start)["active"], true);
    EXPECT_EQ((*start)["position"], Json::array({0.0, 1.0, 0.0}));
    EXPECT_EQ((*start)["components"], Json::array({"TestButton"}));
    EXPECT_FALSE(start->contains("text"));

    const Json* labelBefore = FindObject(before, "Canvas/Panel/ScoreText");
    const Json* labelAfter = FindObject(after, "Canvas/Panel/ScoreText");
    ASSERT_TRUE(labelBefore && labelAfter);
    EXPECT_EQ((*labelAfter)["text"], "Ready");
    EXPECT_EQ((*labelBefore)["position"], Json::array({0.0, 0.0, 0.0}));
    // Floats are written as the shortest decimal that reads back the same.
    EXPECT_EQ((*labelAfter)["position"], Json::array({1.5, -2.0, 0.1}));

    const Json* hidden = FindObject(after, "Canvas/Hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ((*hidden)["active"], false);
    EXPECT_EQ(FindObject(after, "Other"), nullptr);  // the first scene is gone

    EXPECT_FALSE(before["prefs"].contains("clicks"));
    EXPECT_EQ(after["prefs"]["clicks"], 1);
    // Widened to double, 0.1f would be about 0.10000000149 and differ from 0.1. Equality holds
    // only if the dump wrote the short decimal.
    EXPECT_EQ(after["prefs"]["volume"], 0.1);
    // Each dump holds the log lines since the previous one.
    EXPECT_EQ(after["log"], Json::array({"OnClickStart clicked"}));
    for (const Json& line : before["log"]) EXPECT_NE(line, "OnClickStart clicked");
}

TEST_F(RunnerTest, LogTextThatIsNotUtf8DoesNotStopTheDumps) {
    // A lone E9 byte followed by a slash is not valid UTF-8, and a JSON writer that is strict
    // about encoding would fail on it.
    engine.RegisterScene("CafeScene", [] { Debug::Log("saved /tmp/caf\xe9/capture.png"); });
    ScriptResult r =
        Run("load CafeScene\ndump " + Path("a.json") + "\ndump " + Path("b.json") + "\n");
    ASSERT_EQ(r.status, 0) << r.message;
    const Json a = ReadJson("a.json");
    // EF BF BD is the UTF-8 form of U+FFFD, which takes the place of the one bad byte; the text
    // around it is unchanged.
    EXPECT_EQ(a["log"], Json::array({"saved /tmp/caf\xef\xbf\xbd/capture.png"}))
        << "a replacement character";
    EXPECT_EQ(ReadJson("b.json")["scene"], "CafeScene");
}

TEST_F(RunnerTest, TheUisButtonTextAndDropdownWorkByName) {
    // Repeats the press and select commands with the engine's own widgets in place of the test
    // doubles. The scene is registered but not in the scene list, and load still finds it by name.
    engine.RegisterScene("UiScene", [] {
        GameObject* canvas = NewObject("Canvas");
        auto* label = NewObject("InfoText", &canvas->transform())->AddComponent<Text>();
        label->text = "Press start";
        auto* start = NewObject("OnClickStart", &canvas->transform())->AddComponent<Button>();
        // The handlers hold this Ref by value and test it before use, since the local label
        // pointer is gone once the scene has been built.
        Ref<Text> shown = label;
        start->onClick.Subscribe(*label, [shown] {
            if (shown) shown->text = "Started";
        });
        auto* age = NewObject("ageDropdown", &canvas->transform())->AddComponent<Dropdown>();
        age->options = {"under 13", "13 to 15", "16 or older"};
        age->onValueChanged.Subscribe(*label, [shown](int i) {
            if (shown) shown->text = "age " + std::to_string(i);
        });
    });
    ScriptResult r = Run("load UiScene\npress OnClickStart\ndump " + Path("a.json") +
                         "\nselect ageDropdown 2\ndump " + Path("b.json") + "\n");
    ASSERT_EQ(r.status, 0) << r.message;
    const Json dumpA = ReadJson("a.json"), dumpB = ReadJson("b.json");
    const Json* a = FindObject(dumpA, "Canvas/InfoText");
    const Json* b = FindObject(dumpB, "Canvas/InfoText");
    ASSERT_TRUE(a && b);
    EXPECT_EQ((*a)["text"], "Started");
    EXPECT_EQ((*b)["text"], "age 2");
    // Searches for the name instead of comparing the whole array, as other components may be
    // listed on the same object.
    EXPECT_NE(std::find((*a)["components"].begin(), (*a)["components"].end(), "Text"),
              (*a)["components"].end());
}

TEST_F(RunnerTest, AScriptErrorStopsTheRunWithStatus2AndNamesTheLine) {
    struct Case {
        std::string line;
        std::string message;
    };
    const Case cases[] = {
        {"jump 3", "test.txt:3: unknown command 'jump'"},
        {"press OnClickStop", "test.txt:3: no pressable object named OnClickStop"},
        {"press Hidden", "test.txt:3: no pressable object named Hidden"},
        {"wait soon", "test.txt:3: bad number 'soon' for wait"},
        {"wait -1", "test.txt:3: bad number '-1' for wait"},
        {"frames 2.5", "test.txt:3: bad number '2.5' for frames"},
        {"tap 0.5", "test.txt:3: usage: tap X Y"},
        {"tap 0.5 nan", "test.txt:3: bad number '0.5 nan' for tap"},
        {"tap 1.5 0.5", "test.txt:3: tap 1.5 0.5 is off the screen (X and Y go from 0 to 1)"},
        {"tap 0.5 -0.1", "test.txt:3: tap 0.5 -0.1 is off the screen (X and Y go from 0 to 1)"},
        {"key tap hyperspace", "test.txt:3: unknown key 'hyperspace'"},
        {"load NoSuchScene", "test.txt:3: no scene named NoSuchScene in the scene list"},
        {"load #7", "test.txt:3: no scene at position 7 of the scene list"},
        {"select ageDropdown 3", "test.txt:3: ageDropdown has 3 options; 3 is out of range"},
        {"select OnClickStart 0", "test.txt:3: no drop-down list named OnClickStart"},
        {"dump " + Path("no-such-dir") + "/\x01/", "test.txt:3: cannot write the dump"},
        {"press \"OnClickStart", "test.txt:3: unterminated quote"},
    };
    for (const Case& c : cases) {
        ScriptResult r = Run("load MenuScene\n\n" + c.line + "\npress OnClickStart\n");
        EXPECT_EQ(r.status, 2) << c.line;
        // rfind from position 0 makes this a prefix match, so a message may go on with details
        // such as the reason a dump could not be written.
        EXPECT_EQ(r.message.rfind(c.message, 0), 0u) << c.line << " -> " << r.message;
        // Loading MenuScene again in every pass builds a new button, so its count starts from 0
        // for each case.
        ASSERT_TRUE(button);  // made by line 1
        EXPECT_EQ(button->clicks, 0) << "the line after the error ran: " << c.line;
    }

    // The menu of the last case is still loaded. A button that is found but disabled gets its own
    // message, unlike the inactive one, which counts as not found.
    button->interactable = false;
    ScriptResult r = Run("press OnClickStart");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.message, "test.txt:1: OnClickStart cannot be pressed now (not interactable)");

    Runner runner(engine);
    r = runner.RunFile(Path("missing.txt"));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.message, Path("missing.txt") + ": cannot read the script");
}

TEST_F(RunnerTest, PathsPositionsCommentsAndQuotes) {
    ScriptResult r =
        Run("load #1 # the menu, by its position\n"
            "   # an indented comment\n"
            "press Canvas/Panel/OnClickStart\n"
            "press /Canvas/Panel/OnClickStart\n"
            "press \"OnClickStart\"\n"
            "select ageDropdown 2\n");
    ASSERT_EQ(r.status, 0) << r.message;
    EXPECT_EQ(engine.activeSceneName(), "MenuScene");
    // One press by path, one by path with a leading slash and one by quoted name all reach the
    // same button.
    EXPECT_EQ(button->clicks, 3);
    EXPECT_EQ(engine.FindObjectOfType<TestDropdown>()->selected, 2);

    struct Case {
        std::string line;
        std::vector<std::string> args;
    };
    // A # opens a comment at the start of a line or before a space. In "load #2" it begins an
    // argument and in a#b.png it is part of a word. The trailing \r shows that lines ending in CR
    // LF are read correctly.
    const Case cases[] = {
        {"load #2", {"load", "#2"}},
        {"#2 is a comment at the start of a line", {}},
        {"shot a#b.png # trailing", {"shot", "a#b.png"}},
        {"press \"Game Over\" 1", {"press", "Game Over", "1"}},
        {"\ttap  0.5\t0.25\r", {"tap", "0.5", "0.25"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Runner::Tokenize(c.line).value(), c.args) << c.line;
}

TEST_F(RunnerTest, InputCommandsReachTheGameAsAPlayersWould) {
    ScriptResult r =
        Run("load MenuScene\n"
            "tap 0.5 0.25\n"
            "swipe 0.1 0.5 0.9 0.5 0.1\n"
            "key tap space\n"
            "tilt -0.5\n"
            "touch down 2 0 1\n"
            "frames 1\n"
            "touch up 2 0 1\n"
            "frames 1\n");
    ASSERT_EQ(r.status, 0) << r.message;
    // The three touches come from tap, swipe and touch down, in that order, so index 1 in both
    // lists belongs to the swipe.
    ASSERT_EQ(probe->began.size(), 3u);
    // Viewport units from the bottom left, in pixels of the 540 x 960 screen.
    EXPECT_EQ(probe->began[0].fingerId, 0);
    // 0.5 of 540 is 270 and 0.25 of 960 is 240. The swipe likewise starts at 0.1 x 540 = 54 and
    // ends at 0.9 x 540 = 486.
    EXPECT_EQ(probe->began[0].position, Vec2(270, 240));
    EXPECT_EQ(probe->began[1].position, Vec2(54, 480));
    EXPECT_EQ(probe->began[2].fingerId, 2);
    EXPECT_EQ(probe->began[2].position, Vec2(0, 960));
    ASSERT_EQ(probe->ended.size(), 3u);
    EXPECT_EQ(probe->ended[1].position, Vec2(486, 480));
    EXPECT_EQ(probe->moved, 6);  // 0.1 s = 6 frames of movement
    EXPECT_EQ(probe->spaceDown, 1);
    EXPECT_EQ(probe->spaceUp, 1);
    EXPECT_FLOAT_EQ(probe->tilt, -0.5f);
}

TEST_F(RunnerTest, WaitRunsGameTimeAndOwnersCanAddCommands) {
    // A command of another part of the app (its own name: the app's real ones stay intact).
    std::vector<std::string> seen;
    // The handler gets the arguments without the command's name. An empty return means success;
    // other text becomes the error, to which the runner adds the script name and line.
    Runner::RegisterCommand("weather", [&](Runner& runner, const Runner::Args& a) -> std::string {
        if (a.size() != 1) return "usage: weather sun|rain";
        seen.push_back(a[0]);
        runner.Frames(1);
        return "";
    });
    const long long before = engine.time().frameCount;
    ScriptResult r = Run("weather rain\nwait 0.5\nwait 0\nweather\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.message, "test.txt:4: usage: weather sun|rain");
    EXPECT_EQ(seen, std::vector<std::string>{"rain"});
    // One frame from "weather rain", 30 from half a second at 60 frames a second and none from
    // "wait 0". The last weather fails its argument check before running a frame.
    EXPECT_EQ(engine.time().frameCount - before, 31);
    // Registering a null handler removes the command. This has to happen before the test returns,
    // because the handler refers to the local variable seen.
    Runner::RegisterCommand("weather", nullptr);
    EXPECT_FALSE(Runner::HasCommand("weather"));
    EXPECT_TRUE(Runner::HasCommand("pick"));
}

TEST_F(RunnerTest, PickAndPhotoQueueTheNextGalleryAndCameraAnswers) {
    ScriptResult r = Run("pick /tmp/face.png\npick none\nphoto \"/tmp/my photo.jpg\"\n");
    ASSERT_EQ(r.status, 0) << r.message;
    // Gallery answers come out in the order they were queued, and the camera has a queue of its
    // own.
    EXPECT_EQ(PickerAnswers::TakeGallery(), PickerAnswers::Answer("/tmp/face.png"));
    auto cancelled = PickerAnswers::TakeGallery();  // "the user cancelled"
    ASSERT_TRUE(cancelled.has_value());
    // There are two levels of optional: the outer one says an answer was queued, the inner one
    // holds the path and is empty for "pick none".
    EXPECT_FALSE(cancelled->has_value());
    EXPECT_EQ(PickerAnswers::TakeGallery(), std::nullopt);  // nothing more queued
    EXPECT_EQ(PickerAnswers::TakeCamera(), PickerAnswers::Answer("/tmp/my photo.jpg"));
}

TEST_F(RunnerTest, ShotSavesTheScreenAsAPng) {
    ScriptResult r = Run("shot " + Path("none.png"));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.message, "test.txt:1: no screen to capture (the app has no renderer)");

    // With a renderer added, the same command that has just failed succeeds. A frame is run first
    // so there is a drawn screen to save.
    engine.AddSubsystem(Renderer::CreateHeadless(90, 160));
    r = Run("frames 1\nshot " + Path("screen.png"));
    ASSERT_EQ(r.status, 0) << r.message;
    auto png = Files::ReadAll(Path("screen.png"));
    ASSERT_TRUE(png.has_value());
    ASSERT_GT(png->size(), 8u);
    // A PNG file starts with one byte that is not text, followed by the letters PNG.
    EXPECT_EQ(png->substr(1, 3), "PNG");
}

TEST_F(RunnerTest, AQuitEndsTheScriptWithoutAnError) {
    class Quitter : public Component {
      public:
        void Update() override { Application::Quit(); }
    };
    NewObject("Q")->AddComponent<Quitter>();
    // The quit in the first frame cuts "frames 5" short and skips the press. MenuScene was never
    // loaded, so had the press run, it would have found no button and returned status 2.
    ScriptResult r = Run("frames 5\npress OnClickStart\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(engine.time().frameCount, 1);
}

}  // namespace
