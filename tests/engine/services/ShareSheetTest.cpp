/*
 * Checks how the desktop share sheet copies a file into the pictures folder, opens that folder and
 * reports the outcome. The data directory, headless flag and launcher are static state, so the
 * fixture sets them before each test and puts them back afterwards. A fake launcher records the
 * command lines instead of starting a program, which lets the tests check both what was launched
 * and that nothing was.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Files.h"
#include "engine/services/ShareSheet.h"

using namespace engine;

namespace {
class ShareSheetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::remove_all(dir);
        Application::SetDataDirectory(dir);
        // The content only has to be recognisable, since sharing copies bytes and the tests
        // compare them.
        ASSERT_TRUE(Files::WriteAtomic(gif, std::string("GIF89a-bytes")));
        ShareSheet::SetHeadlessForTesting(false);
        ShareSheet::SetLauncherForTesting([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
        Debug::Clear();
    }
    void TearDown() override {
        ShareSheet::SetHeadlessForTesting(std::nullopt);
        // The fake launcher captures this, so it has to be removed before the fixture is
        // destroyed.
        ShareSheet::SetLauncherForTesting({});
        Application::SetDataDirectory("");
    }
    // The callback writes to locals by reference, so this helper relies on Share calling back
    // before it returns; the check on called catches a callback that did not come.
    ShareResult Share(const std::string& file) {
        ShareResult out;
        bool called = false;
        ShareSheet::Share({file, "Subject", "Body text"}, [&](const ShareResult& r) {
            out = r;
            called = true;
        });
        EXPECT_TRUE(called);
        return out;
    }

    // ctest runs each case in its own process at the same time: one folder per case.
    const std::string dir = std::string(MUGLOO_BINARY_DIR) + "/share-sheet-test-" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Built from dir, so it must stay declared after it: members are initialised in declaration
    // order.
    const std::string gif = dir + "/result.gif";
    std::vector<std::vector<std::string>> launched;
};
}  // namespace

TEST_F(ShareSheetTest, CopiesUnderATimeStampedNameAndOpensTheFolder) {
    const std::string folder = Application::picturesPath() + "/Mugloo";
    const ShareResult first = Share(gif);
    const ShareResult second = Share(gif);
    for (const ShareResult* r : {&first, &second}) {
        EXPECT_EQ(r->code, ShareResultCode::Completed);
        EXPECT_EQ(r->appName, ShareSheet::kDesktopAppName);
        EXPECT_EQ(std::filesystem::path(r->copyPath).parent_path(), folder);
        // rfind with position 0 can only match at the start, which makes this a prefix test.
        EXPECT_EQ(std::filesystem::path(r->copyPath).filename().string().rfind("Mugloo_20", 0), 0u)
            << r->copyPath;
        EXPECT_EQ(Files::ReadAll(r->copyPath).value_or(""), "GIF89a-bytes");
    }
    EXPECT_NE(first.copyPath, second.copyPath) << "a second share never overwrites the first";
    // Stops the test here if a launch is missing, because the next line indexes the list.
    ASSERT_EQ(launched.size(), 2u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", folder}));
}

TEST_F(ShareSheetTest, FailuresReportFailedWithALogLine) {
    const ShareResult missing = Share(dir + "/none.gif");
    EXPECT_EQ(missing.code, ShareResultCode::Failed);
    // The disk fills up while the copy is written: no half copy is left behind.
    Files::SetWriteFaultForTesting([](Files::WriteStep s) { return s == Files::WriteStep::Write; });
    const ShareResult full = Share(gif);
    // The fault is removed at once, since the WriteAtomic call further down has to succeed.
    Files::SetWriteFaultForTesting({});
    EXPECT_EQ(full.code, ShareResultCode::Failed);
    EXPECT_TRUE(Debug::Contains("Share failed: cannot copy"));
    // Any entry left in the folder is a failure and is reported by name.
    for (const auto& f : Files::List(Application::picturesPath() + "/Mugloo")) ADD_FAILURE() << f;
    // No pictures folder can be made: a file is where it should be.
    std::filesystem::remove_all(Application::picturesPath());
    // With a plain file at the pictures path, no folder can be created beneath it.
    ASSERT_TRUE(Files::WriteAtomic(Application::picturesPath(), std::string("a file")));
    const ShareResult blocked = Share(gif);
    EXPECT_EQ(blocked.code, ShareResultCode::Failed);
    EXPECT_FALSE(blocked.error.empty());
    EXPECT_TRUE(Debug::Contains("Share failed: cannot create the folder"));
    // Covers all three failed shares above: none of them got as far as opening a folder.
    EXPECT_TRUE(launched.empty());
    EXPECT_STREQ(ShareResultName(blocked.code), "Failed");
}

TEST_F(ShareSheetTest, HeadlessOnlyLogsTheRequestAndSharesNothing) {
    ShareSheet::SetHeadlessForTesting(true);
    const ShareResult r = Share(gif);
    EXPECT_EQ(r.code, ShareResultCode::NotShared);
    EXPECT_STREQ(ShareResultName(r.code), "NotShared");
    EXPECT_EQ(r.appName, "") << "no app took the file";
    EXPECT_TRUE(Debug::Contains("Share request: file " + gif));
    EXPECT_TRUE(launched.empty());
    // Headless mode stops before any disk work, so not even the destination folder appears.
    EXPECT_FALSE(Files::IsDirectory(Application::picturesPath() + "/Mugloo"));
}
