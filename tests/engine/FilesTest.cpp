/*
 * Exercises whole-file reading with a size cap, on real files in a temporary folder. The fixture
 * gives each test a folder of its own; the cases pair a path with the content or the refusal
 * reason that must come back. Links are followed, so the target decides the outcome.
 */
#include "tests/support/TempDir.h"
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "engine/Files.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
class FilesReadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Named after the running test, so tests do not meet each other's files.
        dir = mugloo_test::TempRoot() /
              ("mugloo-files-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string At(const std::string& name) const { return (dir / name).string(); }
    fs::path dir;
};
}  // namespace

TEST_F(FilesReadTest, ReadsWholeRegularFilesUpToTheCap) {
    ASSERT_TRUE(Files::WriteAtomic(At("ten"), std::string("0123456789")));
    ASSERT_TRUE(Files::WriteAtomic(At("empty"), std::string()));
    fs::create_symlink(At("ten"), At("link"));
    struct Case {
        std::string path;
        size_t cap;
        std::optional<std::string> content;
    };
    // The cap is inclusive: ten bytes pass with a cap of 10 and are refused with 9. An empty file
    // under a cap of 0 yields an empty string, which differs from the nullopt of a refusal.
    for (const Case& c : {Case{At("ten"), 10, "0123456789"}, Case{At("ten"), 100, "0123456789"},
                          Case{At("link"), 10, "0123456789"}, Case{At("empty"), 0, ""},
                          Case{At("ten"), 9, std::nullopt}}) {
        std::string why;
        EXPECT_EQ(Files::ReadAll(c.path, c.cap, &why), c.content) << c.path << " cap " << c.cap;
        if (!c.content) {
            EXPECT_EQ(why, "larger than 9 bytes");
        }
    }
}

// A directory, a FIFO nobody writes to, an endless device or a missing file: an answer at
// once, with the reason, and nothing read.
TEST_F(FilesReadTest, AnythingButARegularFileIsRefusedWithoutWaitingOrReading) {
    // Opening a FIFO for reading normally blocks until a writer appears, so a plain open would
    // hang the test here.
    ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", At("zero-link"));
    struct Case {
        std::string path;
        const char* why;
    };
    for (const Case& c :
         {Case{dir.string(), "not a regular file"}, Case{At("fifo"), "not a regular file"},
          Case{"/dev/zero", "not a regular file"}, Case{At("zero-link"), "not a regular file"},
          Case{At("missing"), "not found"}}) {
        std::string why;
        EXPECT_FALSE(Files::ReadAll(c.path, Files::kDefaultReadLimit, &why)) << c.path;
        EXPECT_EQ(why, c.why) << c.path;
        EXPECT_FALSE(Files::IsRegularFile(c.path)) << c.path;
    }
    EXPECT_FALSE(Files::ReadAll(At("fifo")));
}
