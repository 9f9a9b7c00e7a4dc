/*
 * Checks how the gallery picker finds an answer: from queued answers, from an external chooser
 * program, from an in-app list, or none when nobody can be asked. Each test fetches the picker of
 * its own Engine, sets the chooser up, calls PickImage with a callback and ticks the engine until
 * the callback has run. A shell script written into the test's own folder plays the chooser, so
 * its arguments, output and exit code are under the test's control.
 */
#include "tests/support/TempDir.h"
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/services/GalleryPicker.h"
#include "engine/services/PickerAnswers.h"

namespace fs = std::filesystem;
using engine::GalleryPicker;

namespace {

class GalleryPickerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name together give each test its own folder, even when several test
        // processes run at once. It has to exist before WriteChooser puts a script in it.
        dir = mugloo_test::TempRoot() /
              ("gallery_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::Application::SetDataDirectory(dir.string());
        engine::PickerAnswers::Clear();
        engine::Debug::Clear();
    }
    void TearDown() override {
        engine::PickerAnswers::Clear();
        engine::Application::SetDataDirectory("");
        fs::remove_all(dir);
    }
    // A stand-in for the desktop chooser: a script that records its arguments, one per line.
    std::string WriteChooser(const std::string& body) {
        std::string path = (dir / "chooser.sh").string();
        // The temporary stream is closed at the end of this statement, so the script is complete
        // before it is started; Linux refuses to execute a file that is still open for writing.
        // The path is the same on each call, so a new script replaces the last one.
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        ::chmod(path.c_str(), 0755);
        return path;
    }
    // Ticks until the callback has run (or a few seconds of frames have passed).
    void RunUntil(engine::Engine& eng, const bool& flag) {
        // The chooser is a separate process that needs real time, so each idle frame sleeps 5 ms;
        // 600 of them wait at least 3 seconds. Running out of frames is not reported here, so
        // callers must assert the flag afterwards.
        for (int i = 0; i < 600 && !flag; ++i) {
            eng.Tick(1.0 / 60);
            if (!flag) ::usleep(5000);
        }
    }
    fs::path dir;
};

TEST_F(GalleryPickerTest, QueuedAnswersComeFirstAndArriveOnALaterFrame) {
    engine::Engine eng;
    // The queue is read in order, one answer per PickImage: first the path, then none, which
    // stands for a user who picked nothing.
    engine::PickerAnswers::QueueGallery(std::string("/photos/a.jpg"));
    engine::PickerAnswers::QueueGallery(std::nullopt);
    std::vector<std::optional<std::string>> got;
    auto& picker = GalleryPicker::Get();
    picker.SetChooserProgram("");
    picker.PickImage([&](const std::optional<std::string>& p) { got.push_back(p); });
    EXPECT_TRUE(got.empty()) << "the answer must not arrive inside PickImage";
    eng.Tick(1.0 / 60);
    picker.PickImage([&](const std::optional<std::string>& p) { got.push_back(p); });
    eng.Tick(1.0 / 60);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], std::optional<std::string>("/photos/a.jpg"));
    EXPECT_EQ(got[1], std::nullopt);
    EXPECT_EQ(&GalleryPicker::Get(), &picker) << "one picker per engine";
}

TEST_F(GalleryPickerTest, DesktopChooserGetsItsArgumentsWithoutAShell) {
    engine::Engine eng;
    std::string marker = (dir / "pwned").string();
    std::string args = (dir / "args.txt").string();
    // The script appends each argument on a line of its own and then prints two lines, of which
    // only the first may become the answer. The space in that path must survive.
    std::string chooser = WriteChooser("for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + args +
                                       "'; done\nprintf '/home/me/My Photo.jpg\\nextra line\\n'");
    auto& picker = GalleryPicker::Get();
    picker.SetNeedsDisplay(false);
    picker.SetChooserProgram(chooser);
    // If the title were pasted into a shell command, its quote and semicolons would end the
    // argument and run touch, creating the marker file. Passed as a single argument it arrives
    // unchanged, as the recorded --title line shows.
    std::string title = "Face\"; touch " + marker + "; echo \"";
    std::optional<std::string> got;
    bool done = false;
    picker.PickImage(
        [&](const std::optional<std::string>& p) {
            got = p;
            done = true;
        },
        title, "image/*");
    // The request stays open while the script runs and closes once its answer is delivered, hence
    // the second check at the end.
    EXPECT_TRUE(picker.busy());
    RunUntil(eng, done);
    ASSERT_TRUE(done);
    EXPECT_EQ(got, std::optional<std::string>("/home/me/My Photo.jpg"));
    EXPECT_FALSE(fs::exists(marker)) << "the title reached a shell";
    auto lines = engine::Files::ReadAll(args);
    ASSERT_TRUE(lines);
    EXPECT_NE(lines->find("--title=" + title + "\n"), std::string::npos) << *lines;
    EXPECT_NE(lines->find("*.jpeg"), std::string::npos);
    EXPECT_FALSE(picker.busy());
}

TEST_F(GalleryPickerTest, CancelledOrFailedChooserGivesNone) {
    // Two scripts fail with different exit codes; the third succeeds but prints nothing, which
    // must give none and not an empty path.
    for (const char* body : {"exit 1", "exit 5", "printf ''"}) {
        engine::Engine eng;
        auto& picker = GalleryPicker::Get();
        picker.SetNeedsDisplay(false);
        picker.SetChooserProgram(WriteChooser(body));
        // The start value "unset" differs from none, so the comparison proves that the callback
        // wrote the result.
        std::optional<std::string> got = "unset";
        bool done = false;
        picker.PickImage([&](const std::optional<std::string>& p) {
            got = p;
            done = true;
        });
        RunUntil(eng, done);
        ASSERT_TRUE(done) << body;
        EXPECT_EQ(got, std::nullopt) << body;
    }
}

TEST_F(GalleryPickerTest, WithoutAChooserTheInAppListOffersThePicturesFolder) {
    fs::path pics = engine::Application::picturesPath();
    fs::create_directories(pics / "sub");
    for (const char* f : {"b.JPG", "a.png", "notes.txt", "c.jpeg", "sub/d.png"})
        std::ofstream(pics / f) << "x";
    // The list is sorted, accepts extensions in either case (b.JPG) and goes by name alone, since
    // each file holds just "x". It leaves out notes.txt and does not descend into sub.
    EXPECT_EQ(GalleryPicker::ListImages(pics.string()),
              (std::vector<std::string>{(pics / "a.png").string(), (pics / "b.JPG").string(),
                                        (pics / "c.jpeg").string()}));

    engine::Engine eng;
    auto& picker = GalleryPicker::Get();
    picker.SetChooserProgram("no-such-chooser-program");
    picker.SetNeedsDisplay(false);
    std::vector<std::string> offered;
    GalleryPicker::Callback choose;
    // The in-app chooser gets the file list together with a callback to call with the choice.
    // Keeping that callback lets the test answer later, as a user would.
    picker.SetInAppChooser([&](const std::vector<std::string>& files, GalleryPicker::Callback d) {
        offered = files;
        choose = std::move(d);
    });
    std::optional<std::string> got;
    bool done = false;
    picker.PickImage([&](const std::optional<std::string>& p) {
        got = p;
        done = true;
    });
    // No tick has run yet, so the list must have been offered from inside PickImage itself.
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_TRUE(picker.busy());
    // The choice goes back through the stored callback; one tick later the caller must have its
    // answer.
    choose(offered[1]);
    eng.Tick(1.0 / 60);
    ASSERT_TRUE(done);
    EXPECT_EQ(got, offered[1]);
}

TEST_F(GalleryPickerTest, NothingToAskGivesNoneWithALogLine) {
    engine::Engine eng;
    auto& picker = GalleryPicker::Get();
    picker.SetChooserProgram("");
    bool done = false;
    std::optional<std::string> got = "unset";
    // Neither a queued answer nor an in-app chooser is set up here. The caller must still get its
    // callback, with none, or it would wait forever.
    picker.PickImage([&](const std::optional<std::string>& p) {
        got = p;
        done = true;
    });
    eng.Tick(1.0 / 60);
    EXPECT_TRUE(done);
    EXPECT_EQ(got, std::nullopt);
    EXPECT_TRUE(engine::Debug::Contains("No gallery available"));
}

}  // namespace
