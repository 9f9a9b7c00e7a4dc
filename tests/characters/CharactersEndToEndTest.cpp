// Creating a character as a player would, with the mugloo program run headless from a fresh
// data directory: pick a photo, drag and pinch it, confirm, and see it in the menu.
#include "tests/support/TempDir.h"
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "characters/SaveData.h"
#include "engine/Files.h"
#include "engine/render/Bitmap.h"

// POSIX leaves it to the program to declare this; RunMugloo copies it into the child's
// environment.
extern char** environ;

namespace fs = std::filesystem;
using engine::Bitmap;
using engine::Color;

namespace {

const Color kSkin = Color::Hex(0xFFC9A0);
const Color kBack = Color::Hex(0x3D8BF2);

// A test photo: a skin-coloured oval with two dark eyes on a blue ground, 900 x 1200.
Bitmap TestPhoto() {
    Bitmap b(900, 1200, kBack);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            // An ellipse around (450, 600) with half axes 330 and 440, so it covers x 120 to 780
            // and y 160 to 1040. The eyes are discs of radius 45, each 120 to the side of the
            // centre and 80 above it.
            float dx = (x - 450) / 330.0f, dy = (y - 600) / 440.0f;
            bool eye = (x - 330) * (x - 330) + (y - 520) * (y - 520) < 45 * 45 ||
                       (x - 570) * (x - 570) + (y - 520) * (y - 520) < 45 * 45;
            if (dx * dx + dy * dy <= 1) {
                uint8_t* p = b.At(x, y);
                Color c = eye ? Color::Hex(0x2B2340) : kSkin;
                // Only the three colour bytes are written, so alpha keeps the value the ground was
                // filled with.
                p[0] = uint8_t(c.r * 255), p[1] = uint8_t(c.g * 255), p[2] = uint8_t(c.b * 255);
            }
        }
    return b;
}

// Compares colour only and ignores alpha. The default tolerance is about 20 steps of 255, which
// absorbs scaling and rounding but keeps skin (red 1.0) well apart from the ground (red 0.24).
bool Near(Color a, Color b, float tol = 0.08f) {
    return std::fabs(a.r - b.r) < tol && std::fabs(a.g - b.g) < tol && std::fabs(a.b - b.b) < tol;
}

// Runs the program to its end and returns its exit code, 128 plus the signal number if a signal
// ended it, or -1 if it could not be started. Its error output goes to errPath, so a failing test
// can print it; its standard output is dropped.
int RunMugloo(const std::vector<std::string>& args, const std::string& errPath) {
    std::string program = std::string(MUGLOO_BINARY_DIR) + "/mugloo";
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of `all`, so that list must be complete by now and stay
    // unchanged until the spawn; growing it could move the strings. The null at the end is how
    // posix_spawn finds the end of the list.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The dummy drivers stand ahead of the inherited variables, so a lookup that takes the first
    // match finds them even if the caller's environment sets the same names.
    std::vector<std::string> env = {"SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=dummy"};
    for (char** e = environ; *e; ++e) env.push_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), envp.data()) == 0) {
        int ws = 0;
        waitpid(pid, &ws, 0);
        // An abort, signal 6, comes back as 134, so a crash cannot pass for the 0 the test
        // expects.
        status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
    }
    posix_spawn_file_actions_destroy(&fa);
    return status;
}

TEST(CharactersEndToEnd, PickDragPinchAndConfirmMakesACharacterWithATransparentFace) {
    const std::string program = std::string(MUGLOO_BINARY_DIR) + "/mugloo";
    if (!fs::exists(program)) GTEST_SKIP() << "mugloo is not built: " << program;
    // The process id keeps test runs at the same time apart, and the removal clears what an
    // earlier process with the same id left.
    const fs::path dir =
        mugloo_test::TempRoot() / ("mugloo-chars-e2e-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string photo = (dir / "photo.png").string();
    ASSERT_TRUE(TestPhoto().SavePng(photo));
    const fs::path data = dir / "data";
    const std::string framing = (dir / "framing.png").string();
    const std::string dump = (dir / "state.json").string();
    const std::string script = (dir / "create.txt").string();
    // The pick line comes before the press, so the answer is waiting when the gallery opens. The
    // fingers go from 0.2 apart to 0.22 and then 0.24, with a frame after each step so that each
    // is seen as its own movement. The framing shot must come before TakePhoto_Clicked, which
    // leaves for the menu.
    ASSERT_TRUE(engine::Files::WriteAtomic(
        script,
        "load CreateCharacterScene\n"
        "pick " +
            photo +
            "\n"
            "press GalleryButton\n"
            "frames 3\n"
            "swipe 0.5 0.5 0.52 0.48 0.2\n"  // drag a little to the right and down
            "touch down 0 0.4 0.5\n"         // pinch out twice
            "touch down 1 0.6 0.5\n"
            "frames 1\n"
            "touch move 0 0.39 0.5\n"
            "touch move 1 0.61 0.5\n"
            "frames 1\n"
            "touch move 0 0.38 0.5\n"
            "touch move 1 0.62 0.5\n"
            "frames 1\n"
            "touch up 0 0.38 0.5\n"
            "touch up 1 0.62 0.5\n"
            "frames 2\n"
            "shot " +
            framing +
            "\n"
            "press TakePhoto_Clicked\n"
            "frames 3\n"
            "dump " +
            dump + "\n"));
    const std::string err = (dir / "stderr.txt").string();
    ASSERT_EQ(RunMugloo({"--headless", "--script", script, "--data-dir", data.string()}, err), 0)
        << engine::Files::ReadAll(err).value_or("");

    // The save file lists the one new character and its face image.
    auto saved = characters::SaveData::ReadFromFile((data / "data" / "savedata.txt").string());
    ASSERT_EQ(saved.AllPlayers.size(), 1u);
    const std::string facePath = saved.AllPlayers[0].ImageFilePath;
    EXPECT_EQ(fs::path(facePath).parent_path(), data / "data");
    auto face = Bitmap::Load(facePath);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->width, 500);
    EXPECT_EQ(face->height, 500);
    for (auto [x, y] : {std::pair{2, 2}, {497, 2}, {2, 497}, {497, 497}})
        EXPECT_LT(face->GetPixel(x, y).a, 0.01f) << "corner " << x << "," << y;
    // The photo inside: skin around the middle, the eyes above it.
    Color mid = face->GetPixel(250, 300);
    // The sample lies a little below the middle, clear of the eyes.
    EXPECT_GT(mid.a, 0.99f);
    EXPECT_TRUE(Near(mid, kSkin)) << mid.r << " " << mid.g << " " << mid.b;
    int dark = 0;
    for (int y = 100; y < 260; ++y)
        for (int x = 60; x < 440; ++x) dark += face->GetPixel(x, y).r < 0.3f;
    EXPECT_GT(dark, 2000) << "the eyes are in the face";

    // The framing screen showed the photo in the frame and the controls around it.
    auto shot = Bitmap::Load(framing);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(Near(shot->GetPixel(270, 600), kSkin));

    // The menu opened with the new character's tile.
    auto j = nlohmann::json::parse(engine::Files::ReadAll(dump).value_or("{}"));
    // If the dump was not written, the text parsed is an empty object, so this check fails and the
    // parser does not throw.
    EXPECT_EQ(j["scene"], "PlayersScene");
    int tiles = 0;
    for (auto& o : j["objects"])
        if (o["name"] == "PlayerMenuItem" && o["active"] == true) ++tiles;
    EXPECT_EQ(tiles, 1);
    // A failed ASSERT returns before this line, so the files of such a run stay on disk.
    fs::remove_all(dir);
}

}  // namespace
