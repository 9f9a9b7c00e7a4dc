// The mugloo program fed hostile input: pictures whose headers declare huge sizes, paths that
// name a device, a FIFO or a directory where the save file, a face or a picture should be, a
// save write that fails, and a data folder whose name is not UTF-8. Each run is a child process
// limited to 1 GiB of address space (not under AddressSanitizer, whose shadow memory needs
// more); it must end by itself with status 0 and keep every earlier character, preference and
// best score.
#include "tests/support/TempDir.h"
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "characters/SaveData.h"
#include "engine/Files.h"
#include "engine/PlayerPrefs.h"
#include "engine/render/Bitmap.h"

#if defined(__SANITIZE_ADDRESS__)
#define MUGLOO_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MUGLOO_UNDER_ASAN 1
#endif
#endif

namespace fs = std::filesystem;
using characters::SaveData;
using engine::Bitmap;
using engine::Files;

namespace {

constexpr rlim_t kHostileMemoryLimit = rlim_t{1} << 30;

struct HostileRun {
    bool exited = false;  // ended by itself, not by a signal or the hang guard
    int status = -1;
    std::string err;
};

class HostileInputTest : public ::testing::Test {
  protected:
    fs::path dir = mugloo_test::TempRoot() /
                   ("mugloo-hostile-" + std::to_string(getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string program = std::string(MUGLOO_BINARY_DIR) + "/mugloo";
    std::vector<std::string> earlierIds;

    void SetUp() override {
        if (!fs::exists(program)) GTEST_SKIP() << "mugloo is not built: " << program;
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    std::string Write(const fs::path& p, const std::string& bytes) {
        EXPECT_TRUE(Files::WriteAtomic(p.string(), bytes)) << p;
        return p.string();
    }
    std::string Photo() {
        const std::string p = (dir / "photo.png").string();
        Bitmap b(900, 1200, engine::Color{0.9f, 0.7f, 0.6f, 1});
        EXPECT_TRUE(b.SavePng(p));
        return p;
    }

    // A data folder as an earlier run left it: two characters (one the default), the age
    // gate answered, best scores and a sound setting.
    void MakeEarlierRun(const fs::path& data, const std::vector<std::string>& extraFaces = {}) {
        const fs::path faces = dir / "faces";
        fs::create_directories(faces);
        SaveData s;
        for (const char* name : {"capture_a.png", "capture_b.png"}) {
            const std::string face = (faces / name).string();
            ASSERT_TRUE(Bitmap(500, 500, engine::Color::red()).SavePng(face));
            earlierIds.push_back(s.AddPlayer(face));
        }
        for (const std::string& f : extraFaces) earlierIds.push_back(s.AddPlayer(f));
        s.DefaultCharacterId = earlierIds[1];
        ASSERT_TRUE(s.WriteToFile((data / "data" / "savedata.txt").string()));
        engine::PreferenceStore prefs((data / "prefs.json").string());
        prefs.SetInt("age", 30);
        prefs.SetInt("gdpr", 1);
        prefs.SetInt("isChildStatus", -1);
        prefs.SetInt("highscore-g1", 7);
        prefs.SetInt("Score", 7);
        prefs.SetInt("highscore-g2", 12);
        prefs.SetInt("Mute", 1);
        ASSERT_TRUE(prefs.Save());
    }
    // Every earlier character is still in the save file, in order, with its default; every
    // earlier preference holds its value.
    void ExpectEarlierRunKept(const fs::path& data) {
        const SaveData s = SaveData::ReadFromFile((data / "data" / "savedata.txt").string());
        std::vector<std::string> ids;
        for (const auto& p : s.AllPlayers) ids.push_back(p.PlayerId);
        EXPECT_EQ(ids, earlierIds);
        EXPECT_EQ(s.DefaultCharacterId, earlierIds[1]);
        ExpectEarlierPreferencesKept(data);
    }
    void ExpectEarlierPreferencesKept(const fs::path& data) {
        engine::PreferenceStore prefs((data / "prefs.json").string());
        for (auto [key, value] : {std::pair{"age", 30},
                                  {"gdpr", 1},
                                  {"isChildStatus", -1},
                                  {"highscore-g1", 7},
                                  {"Score", 7},
                                  {"highscore-g2", 12},
                                  {"Mute", 1}})
            EXPECT_EQ(prefs.GetInt(key, -100), value) << key;
    }

    // Plays `script` in a child mugloo under the memory limit; a run that does not end within
    // two minutes (a hang) is killed and reported as not exited.
    HostileRun Run(const std::string& script, const fs::path& data) {
        const std::string scriptPath = Write(dir / "script.txt", script);
        const std::string errPath = (dir / "stderr.txt").string();
        std::vector<std::string> args = {program,    "--headless", "--script",
                                         scriptPath, "--data-dir", data.string()};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        HostileRun out;
        const pid_t pid = ::fork();
        if (pid == 0) {
#ifndef MUGLOO_UNDER_ASAN
            const rlimit limit{kHostileMemoryLimit, kHostileMemoryLimit};
            ::setrlimit(RLIMIT_AS, &limit);
#endif
            const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int null = ::open("/dev/null", O_WRONLY);
            if (err >= 0) ::dup2(err, 2);
            if (null >= 0) ::dup2(null, 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        if (pid < 0) return out;
        int ws = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (::waitpid(pid, &ws, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &ws, 0);
                out.err = "hung: killed after two minutes\n";
                return out;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        out.exited = WIFEXITED(ws);
        out.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
        out.err = Files::ReadAll(errPath).value_or("");
        return out;
    }

    // Whether the log lines of the dump at `path` hold one containing `text`.
    static bool DumpLogHas(const std::string& path, const std::string& text) {
        const auto j = nlohmann::json::parse(Files::ReadAll(path).value_or("{}"), nullptr, false);
        if (!j.is_object() || !j.contains("log")) return false;
        for (const auto& line : j["log"])
            if (line.is_string() && line.get<std::string>().find(text) != std::string::npos)
                return true;
        return false;
    }
    std::string DumpPath() const {
        return (dir / "state.json").string();
    }

    // Picks `picture` in the gallery on the character screen.
    static std::string PickScript(const std::string& picture) {
        return "load CreateCharacterScene\npick " + picture + "\npress GalleryButton\nframes 3\n";
    }
    // Makes a character from `photo` and confirms it.
    static std::string CreateScript(const std::string& photo) {
        return PickScript(photo) + "press TakePhoto_Clicked\nframes 3\n";
    }
};

std::string HostileLe16(unsigned v) {
    return {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
}
std::string HostileLe32(unsigned v) {
    return HostileLe16(v & 0xffff) + HostileLe16(v >> 16);
}

}  // namespace

// Tiny pictures declaring huge sizes in every accepted format, other formats, a cut-off JPEG
// and paths to a device, a FIFO and a directory, picked in the gallery one after another.
TEST_F(HostileInputTest, HostilePicturesInTheGalleryAreRefusedWithinTheMemoryLimit) {
    const fs::path data = dir / "data";
    MakeEarlierRun(data);
    const fs::path p = dir / "pictures";
    fs::create_directories(p / "folder.png");
    ASSERT_EQ(::mkfifo((p / "fifo.jpg").c_str(), 0600), 0);
    const std::string png = [] {
        auto b = Bitmap(8, 8).EncodePng();
        std::string s(b.begin(), b.end());
        s.replace(16, 8, std::string("\0\0\x75\x30\0\0\x75\x30", 8));
        return s;
    }();
    const std::string jpegHead =
        std::string("\xff\xd8\xff\xc0\x00\x11\x08", 7) + "\xea\x60\xea\x60" +
        std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01\xff\xd9", 12);
    const std::string bmp = "BM" + HostileLe32(154) + HostileLe32(0) + HostileLe32(54) +
                            HostileLe32(40) + HostileLe32(30000) + HostileLe32(30000) +
                            HostileLe16(1) + HostileLe16(24) + std::string(24, '\0') +
                            std::string(100, '\x7f');
    const std::string tiff = std::string("II*\0\x08\0\0\0", 8) + HostileLe16(2) + HostileLe16(256) +
                             HostileLe16(4) + HostileLe32(1) + HostileLe32(30000) +
                             HostileLe16(257) + HostileLe16(4) + HostileLe32(1) +
                             HostileLe32(30000) + HostileLe32(0);
    const std::string webp =
        std::string("RIFF\x1c\0\0\0WEBPVP8L\x0f\0\0\0\x2f\xff\xff\xff\x0f", 25) +
        std::string(11, '\0');
    const std::string gif(
        "GIF89a\xff\xff\xff\xff\x00\x00\x00,\0\0\0\0\xff\xff\xff\xff\x00\x02\x02\x4c\x01\x00;", 29);
    std::vector<std::string> pictures = {Write(p / "huge.png", png),
                                         Write(p / "huge.jpg", jpegHead),
                                         Write(p / "huge.bmp", bmp),
                                         Write(p / "huge.tif", tiff),
                                         Write(p / "huge.webp", webp),
                                         Write(p / "huge.gif", gif),
                                         Write(p / "huge.ppm", "P6\n60000 60000\n255\n\x01"),
                                         "/dev/zero",
                                         (p / "fifo.jpg").string(),
                                         (p / "folder.png").string()};
    std::string script;
    for (const std::string& pic : pictures) script += PickScript(pic);
    const HostileRun o = Run(script + "dump " + DumpPath() + "\n", data);
    EXPECT_TRUE(o.exited) << o.err;
    EXPECT_EQ(o.status, 0) << o.err;
    for (const std::string& pic : pictures)
        EXPECT_TRUE(DumpLogHas(DumpPath(), "Couldn't load texture from " + pic)) << pic;
    EXPECT_TRUE(DumpLogHas(DumpPath(), "huge.gif: unsupported size 65535x65535"));
    ExpectEarlierRunKept(data);
}

// Face paths in the save file that name a device, a FIFO and a directory: the menu, the home
// screen and a game with faces come up without reading them, and the record stays whole.
TEST_F(HostileInputTest, FacePathsThatAreNotFilesAreSkipped) {
    const fs::path data = dir / "data";
    const fs::path fifo = dir / "face-fifo.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(dir / "face-dir.png");
    MakeEarlierRun(data, {"/dev/zero", fifo.string(), (dir / "face-dir.png").string()});
    const HostileRun o = Run(
        "load HomeScene\nframes 3\nload PlayersScene\nframes 3\nload GameSceneChef\nwait 2\ndump " +
            DumpPath() + "\n",
        data);
    EXPECT_TRUE(o.exited) << o.err;
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(DumpLogHas(DumpPath(), "/dev/zero: cannot read file (not a regular file)"));
    ExpectEarlierRunKept(data);
}

// A directory in place of the save file is moved aside; the preferences stay.
TEST_F(HostileInputTest, ADirectoryInPlaceOfTheSaveFileIsKeptAsideAndTheRunGoesOn) {
    const fs::path data = dir / "data";
    MakeEarlierRun(data);
    fs::rename(data / "data" / "savedata.txt", dir / "earlier-savedata.txt");
    fs::create_directories(data / "data" / "savedata.txt" / "inside");
    const HostileRun o = Run(CreateScript(Photo()), data);
    EXPECT_TRUE(o.exited) << o.err;
    EXPECT_EQ(o.status, 0) << o.err;
    bool kept = false;
    for (const auto& e : fs::directory_iterator(data / "data"))
        kept |= e.path().filename().string().rfind("savedata.txt.broken-", 0) == 0 &&
                fs::exists(e.path() / "inside");
    EXPECT_TRUE(kept) << "the directory is kept under another name";
    const SaveData s = SaveData::ReadFromFile((data / "data" / "savedata.txt").string());
    EXPECT_EQ(s.AllPlayers.size(), 1u) << "the new character was saved";
    ExpectEarlierPreferencesKept(data);
}

// The save file cannot be written (its temporary name is taken by a directory): making a
// character fails without harm to the file on disk.
TEST_F(HostileInputTest, AFailingSaveWriteKeepsTheEarlierFile) {
    const fs::path data = dir / "data";
    MakeEarlierRun(data);
    fs::create_directories(data / "data" / ("savedata.txt" + std::string(Files::kTemporarySuffix)));
    const HostileRun o = Run(CreateScript(Photo()) + "dump " + DumpPath() + "\n", data);
    EXPECT_TRUE(o.exited) << o.err;
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(DumpLogHas(DumpPath(), "savedata.txt) failed; the previous file is kept"));
    ExpectEarlierRunKept(data);
}

// A data folder whose name is not UTF-8: the JSON save of a new character fails cleanly, the
// state dumps go on, and what was kept before stays.
TEST_F(HostileInputTest, ADataFolderNamedInAnotherEncodingKeepsWhatWasThere) {
    const fs::path data = dir / "caf\xe9";
    MakeEarlierRun(data);
    const std::string first = (dir / "first.json").string();
    const HostileRun o = Run(CreateScript(Photo()) + "dump " + first +
                                 "\nload HomeScene\nframes 3\ndump " + DumpPath() + "\n",
                             data);
    EXPECT_TRUE(o.exited) << o.err;
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(DumpLogHas(first, "the record cannot be written as JSON"));
    EXPECT_TRUE(Files::Exists(DumpPath())) << "a later dump too";
    ExpectEarlierRunKept(data);
}
