/*
 * Tests the preference store against real files: what is saved must come back in a new
 * PreferenceStore on the same path, and a failed save or a damaged file must cost as little as
 * possible. Tests reopen the path to see what reached the disk, since the first store would answer
 * from its own memory. Damage is checked through three traces: the values that remain, the debug
 * log and the copy kept beside the store. A last test covers the path containment check in Files.
 */
#include "tests/support/TempDir.h"
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Debug.h"
#include "engine/Files.h"
#include "engine/PlayerPrefs.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = mugloo_test::TempRoot() /
              ("mugloo-prefs-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "prefs.json").string();
    }
    void TearDown() override {
        // The fault hook is set on Files itself and not on a store, so it would outlast a test
        // that stops early and make later writes fail.
        Files::SetWriteFaultForTesting({});
        fs::remove_all(dir);
    }
    fs::path dir;
    std::string path;
};
}  // namespace

TEST_F(PrefsTest, ValuesSurviveARestartWithTheirTypes) {
    {
        PreferenceStore p(path);
        p.SetInt("age", 21);
        p.SetFloat("SoundVolume", 0.5f);
        p.SetString("gdpr", "yes");
        p.SetInt("gone", 1);
        // Deleted before the save, so the key must not reach the file at all.
        p.DeleteKey("gone");
        ASSERT_TRUE(p.Save());
    }
    PreferenceStore p(path);
    EXPECT_EQ(p.GetInt("age"), 21);
    EXPECT_FLOAT_EQ(p.GetFloat("SoundVolume"), 0.5f);
    EXPECT_EQ(p.GetString("gdpr"), "yes");
    EXPECT_FALSE(p.HasKey("gone"));
    EXPECT_EQ(p.GetInt("missing", 7), 7);
    EXPECT_EQ(p.GetInt("gdpr", -1), -1) << "a key of another type reads as the fallback";
}

TEST_F(PrefsTest, AnInterruptedSaveLeavesThePreviousStoreIntact) {
    {
        PreferenceStore p(path);
        p.SetInt("highscore-g2", 12);
        ASSERT_TRUE(p.Save());
    }
    // Fails the save at one stage after another. The new value 99 must never replace the stored
    // 12, whichever stage breaks.
    for (auto step : {Files::WriteStep::Open, Files::WriteStep::Write, Files::WriteStep::Sync,
                      Files::WriteStep::Rename}) {
        Files::SetWriteFaultForTesting([step](Files::WriteStep s) { return s == step; });
        PreferenceStore p(path);
        p.SetInt("highscore-g2", 99);
        EXPECT_FALSE(p.Save());
        // Removed before reopening, so that the check below reads through an undisturbed file
        // layer.
        Files::SetWriteFaultForTesting({});
        PreferenceStore again(path);
        EXPECT_EQ(again.GetInt("highscore-g2"), 12) << "fault at step " << static_cast<int>(step);
    }
}

TEST_F(PrefsTest, AnUnreadableStoreStartsEmptyAndIsKeptAside) {
    // JSON cut off in the middle of a value, so the text does not parse as a whole.
    ASSERT_TRUE(Files::WriteAtomic(path, std::string("{\"age\": {\"int\": 4")));
    Debug::Clear();
    PreferenceStore p(path);
    EXPECT_FALSE(p.HasKey("age"));
    EXPECT_TRUE(Debug::Contains("preferences unreadable"));
    bool keptAside = false;
    for (auto& f : Files::List(dir.string()))
        keptAside |= f.find("prefs.json.unreadable-") != std::string::npos;
    EXPECT_TRUE(keptAside);
    // The damaged file must not block the path: a new save goes through and can be read back.
    p.SetInt("age", 5);
    EXPECT_TRUE(p.Save());
    EXPECT_EQ(PreferenceStore(path).GetInt("age"), 5);
}

// One entry that cannot be read costs only itself: best scores and the age gate stay.
TEST_F(PrefsTest, ABadEntryIsSkippedAloneAndTheFileIsKeptAside) {
    struct Case {
        const char* name;
        const char* entry;
    };
    // The integers lie outside the 32-bit range of -2147483648 to 2147483647, the negative one by
    // just 1, and 1e300 is far above the largest float, about 3.4e38.
    for (const Case& c :
         {Case{"wrong type", R"({"int": "seven"})"}, Case{"unknown kind", R"({"bool": true})"},
          Case{"not an object", "12"}, Case{"two values", R"({"int": 1, "float": 2})"},
          Case{"too large for 32 bits", R"({"int": 99999999999})"},
          Case{"too small for 32 bits", R"({"int": -2147483649})"},
          Case{"too large for a float", R"({"float": 1e300})"}}) {
        SCOPED_TRACE(c.name);
        // Starts each case with an empty folder, or a copy kept aside by the previous case could
        // satisfy the search below.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The bad entry sits between good ones, so the values after it show that reading went on.
        // The age is the largest 32-bit integer, which must still be accepted.
        const std::string text =
            std::string(R"({"highscore-g2": {"int": 42}, "bad": )") + c.entry +
            R"(, "age": {"int": 2147483647}, "SoundVolume": {"float": 0.5}, "gdpr": {"string": "1"}})";
        ASSERT_TRUE(Files::WriteAtomic(path, text));
        Debug::Clear();
        PreferenceStore p(path);
        EXPECT_EQ(p.GetInt("highscore-g2"), 42);
        EXPECT_EQ(p.GetInt("age"), 2147483647);
        EXPECT_FLOAT_EQ(p.GetFloat("SoundVolume"), 0.5f);
        EXPECT_EQ(p.GetString("gdpr"), "1");
        EXPECT_FALSE(p.HasKey("bad")) << "never read as a wrapped or made-up value";
        EXPECT_TRUE(Debug::Contains("preferences: skipped the unreadable entry \"bad\""));
        bool kept = false;
        // The copy has to match the original byte for byte, bad entry included.
        for (auto& f : Files::List(dir.string()))
            if (f.find("prefs.json.unreadable-") != std::string::npos)
                kept |= Files::ReadAll(f) == text;
        EXPECT_TRUE(kept) << "the file as read is kept";
        EXPECT_EQ(Files::ReadAll(path), text) << "reading changes nothing";
    }
}

// Something that is not a file where the store should be is moved aside, so saves work.
TEST_F(PrefsTest, ADirectoryInPlaceOfTheStoreIsMovedAsideAndSavesWork) {
    // Makes the store's own path a directory, and one with content, so it cannot simply be removed
    // as an empty one.
    fs::create_directories(path + "/inside");
    PreferenceStore p(path);
    EXPECT_TRUE(Debug::Contains("preferences unreadable (not a regular file)"));
    p.SetInt("highscore-g1", 3);
    EXPECT_TRUE(p.Save());
    EXPECT_EQ(PreferenceStore(path).GetInt("highscore-g1"), 3);
}

TEST_F(PrefsTest, AStringThatIsNotUtf8IsSavedWithEveryOtherValue) {
    PreferenceStore p(path);
    p.SetInt("highscore-g2", 9);
    // The lone byte 0xE9 opens a multi-byte sequence in UTF-8 that never completes. The test asks
    // just for the key afterwards, since the text itself may not come back unchanged.
    p.SetString("name", "caf\xe9");
    EXPECT_TRUE(p.Save());
    PreferenceStore again(path);
    EXPECT_EQ(again.GetInt("highscore-g2"), 9);
    EXPECT_TRUE(again.HasKey("name"));
}

TEST(FilesTest, IsInsideResolvesDotsAndLinks) {
    const fs::path d = mugloo_test::TempRoot() / "mugloo-inside";
    fs::remove_all(d);
    fs::create_directories(d / "data");
    EXPECT_TRUE(Files::IsInside((d / "data/face.png").string(), (d / "data").string()));
    EXPECT_FALSE(Files::IsInside((d / "data/../other.png").string(), (d / "data").string()));
    EXPECT_FALSE(Files::IsInside((d / "data").string(), (d / "data").string()));
    // "database" begins with "data", so comparing the paths as plain string prefixes would wrongly
    // accept it.
    EXPECT_FALSE(Files::IsInside((d / "database/x").string(), (d / "data").string()));
    fs::create_directory_symlink("/tmp", d / "data/link");
    // The text of the path lies under data, but the link leads to /tmp, so the resolved location
    // is outside.
    EXPECT_FALSE(Files::IsInside((d / "data/link/x.png").string(), (d / "data").string()));
    fs::remove_all(d);
}
