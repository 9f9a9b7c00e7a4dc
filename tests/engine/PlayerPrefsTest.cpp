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
        dir = fs::temp_directory_path() /
              ("mugloo-prefs-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "prefs.json").string();
    }
    void TearDown() override {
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
    for (auto step : {Files::WriteStep::Open, Files::WriteStep::Write, Files::WriteStep::Sync,
                      Files::WriteStep::Rename}) {
        Files::SetWriteFaultForTesting([step](Files::WriteStep s) { return s == step; });
        PreferenceStore p(path);
        p.SetInt("highscore-g2", 99);
        EXPECT_FALSE(p.Save());
        Files::SetWriteFaultForTesting({});
        PreferenceStore again(path);
        EXPECT_EQ(again.GetInt("highscore-g2"), 12) << "fault at step " << static_cast<int>(step);
    }
}

TEST_F(PrefsTest, AnUnreadableStoreStartsEmptyAndIsKeptAside) {
    ASSERT_TRUE(Files::WriteAtomic(path, std::string("{\"age\": {\"int\": 4")));
    Debug::Clear();
    PreferenceStore p(path);
    EXPECT_FALSE(p.HasKey("age"));
    EXPECT_TRUE(Debug::Contains("preferences unreadable"));
    bool keptAside = false;
    for (auto& f : Files::List(dir.string()))
        keptAside |= f.find("prefs.json.unreadable-") != std::string::npos;
    EXPECT_TRUE(keptAside);
    p.SetInt("age", 5);
    EXPECT_TRUE(p.Save());
    EXPECT_EQ(PreferenceStore(path).GetInt("age"), 5);
}

TEST(FilesTest, IsInsideResolvesDotsAndLinks) {
    const fs::path d = fs::temp_directory_path() / "mugloo-inside";
    fs::remove_all(d);
    fs::create_directories(d / "data");
    EXPECT_TRUE(Files::IsInside((d / "data/face.png").string(), (d / "data").string()));
    EXPECT_FALSE(Files::IsInside((d / "data/../other.png").string(), (d / "data").string()));
    EXPECT_FALSE(Files::IsInside((d / "data").string(), (d / "data").string()));
    EXPECT_FALSE(Files::IsInside((d / "database/x").string(), (d / "data").string()));
    fs::create_directory_symlink("/tmp", d / "data/link");
    EXPECT_FALSE(Files::IsInside((d / "data/link/x.png").string(), (d / "data").string()));
    fs::remove_all(d);
}
