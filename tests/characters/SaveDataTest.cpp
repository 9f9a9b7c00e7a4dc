/*
 * Tests the saved character record from its JSON text up to the DataService that holds it. SetUp
 * points the save settings at a temporary directory, and each test then writes a record or a
 * damaged file there and reads it back. Reading must return a usable record whatever is on disk
 * and keep a copy of what it could not use, while a failed write must leave the previous file
 * intact. The last test checks that one store reads the file once and then owns the record.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>

#include "../shell/ShellTestFixture.h"
#include "characters/DataService.h"
#include "characters/SaveData.h"
#include "engine/Debug.h"
#include "engine/Files.h"

using characters::DataService;
using characters::SaveData;
using engine::Files;
namespace fs = std::filesystem;

namespace {

class SaveDataTest : public mugloo_test::ShellFixture {
protected:
    // The settings are globals, so they are set again for each test, and code that takes its paths
    // from them stays inside this test's directory.
    void SetUp() override {
        ShellFixture::SetUp();
        dataDir = (dir / "data").string();
        shell::GameSettings::SAVE_DATA_PATH = dataDir;
        shell::GameSettings::SAVE_DATA_FILE_PATH = dataDir + "/savedata.txt";
        file = shell::GameSettings::SAVE_DATA_FILE_PATH;
    }
    // A face image file inside the data directory.
    std::string Face(const std::string& name) {
        std::string p = dataDir + "/" + name;
        // The content is no real image, because the record deals in paths and whether files exist.
        // EXPECT is used since ASSERT cannot return from a function that has a result.
        EXPECT_TRUE(Files::WriteAtomic(p, "png"));
        return p;
    }
    std::string dataDir, file;
};

// Compares the text byte for byte, so key order, indentation and the lack of a final newline all
// count; comparing parsed JSON would miss these.
TEST_F(SaveDataTest, FileHasEveryMemberInDeclarationOrderPrettyPrinted) {
    SaveData s;
    s.AddPlayer(dataDir + "/capture_a.png");
    ASSERT_TRUE(s.WriteToFile(file));
    // The id is new on each run, so it is read back and put into the expected text. The data path
    // goes in unescaped, which works as long as it holds no quote or backslash.
    const std::string id = s.AllPlayers[0].PlayerId;
    const std::string expected =
        "{\n"
        "    \"GameTypes\": [\n"
        "        {\n"
        "            \"GameId\": \"1\",\n"
        "            \"MainPlayer\": \"\",\n"
        "            \"OtherPlayers\": []\n"
        "        },\n"
        "        {\n"
        "            \"GameId\": \"2\",\n"
        "            \"MainPlayer\": \"\",\n"
        "            \"OtherPlayers\": []\n"
        "        }\n"
        "    ],\n"
        "    \"AllPlayers\": [\n"
        "        {\n"
        "            \"PlayerId\": \"" +
        id +
        "\",\n"
        "            \"ImageFilePath\": \"" +
        dataDir +
        "/capture_a.png\",\n"
        "            \"HasAlternateImage\": false,\n"
        "            \"AlternativeImageFilePath\": \"\",\n"
        "            \"isDefaultChar\": false,\n"
        "            \"GObject\": {\n"
        "                \"instanceID\": 0\n"
        "            }\n"
        "        }\n"
        "    ],\n"
        "    \"DefaultCharacterId\": \"\",\n"
        "    \"OtherCharactersId\": []\n"
        "}";
    EXPECT_EQ(*Files::ReadAll(file), expected);
    // Adding a character does not make it the default, even when it is the only one.
    EXPECT_EQ(s.DefaultCharacterId, "");
}

TEST_F(SaveDataTest, NewRecordHasTheTwoGameTypesAndFreshLowercaseGuids) {
    SaveData s;
    // The size is asserted first because the next lines index both entries.
    ASSERT_EQ(s.GameTypes.size(), 2u);
    EXPECT_EQ(s.GameTypes[0], characters::GameType("1"));
    EXPECT_EQ(s.GameTypes[1], characters::GameType("2"));
    EXPECT_TRUE(s.AllPlayers.empty());
    EXPECT_TRUE(engine::Debug::Contains("savedata constructor"));

    // The groups add up to 32 digits and 4 hyphens, 36 characters in all. The 35-character lookup
    // at the end is therefore an id short of its last digit, which shows that a partial match is
    // not enough.
    const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    std::string a = s.AddPlayer("a"), b = s.AddPlayer("b");
    EXPECT_TRUE(std::regex_match(a, guid)) << a;
    EXPECT_NE(a, b);
    EXPECT_EQ(s.FindPlayer(b)->ImageFilePath, "b");
    EXPECT_EQ(s.FindPlayer(""), nullptr);
    EXPECT_EQ(s.FindPlayer(a.substr(0, 35)), nullptr);
}

TEST_F(SaveDataTest, RoundTripComparesEqual) {
    SaveData s;
    s.AddPlayer(Face("one.png"));
    // The second character is made the default so that a reader which simply took the first would
    // fail.
    s.SetDefaultPlayer(s.AddPlayer(Face("two.png")));
    // A new entry has 0 here, so another value shows that the member really is written and read.
    s.AllPlayers[0].GObject.instanceID = 7;
    ASSERT_TRUE(s.WriteToFile(file));
    SaveData back = SaveData::ReadFromFile(file);
    EXPECT_EQ(back, s);
    EXPECT_EQ(back.GetDefaultPlayerPath(), dataDir + "/two.png");
}

// Which character is the default after removing one of three (a, b, c in creation order).
struct RemovalCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits, as
    // GoogleTest demands.
    const char* name;
    int defaultIndex;  // -1: no default
    // Counts in creation order, as the other two indexes do.
    int removeIndex;
    int expectDefault;  // index into the original list, -1: ""
};

class RemovalTest : public SaveDataTest, public ::testing::WithParamInterface<RemovalCase> {};

// The ids and paths are kept in local lists that the removal does not touch, so the case's indexes
// stay valid. With b the default and b removed, a and c remain and a, index 0, becomes the
// default; with c the default and a removed, c stays.
TEST_P(RemovalTest, DefaultMovesToFirstRemainingOnlyWhenRemoved) {
    const RemovalCase& c = GetParam();
    SaveData s;
    std::vector<std::string> ids, paths;
    for (const char* n : {"a.png", "b.png", "c.png"}) {
        paths.push_back(Face(n));
        ids.push_back(s.AddPlayer(paths.back()));
    }
    if (c.defaultIndex >= 0) s.SetDefaultPlayer(ids[c.defaultIndex]);
    s.RemovePlayer(ids[c.removeIndex]);
    EXPECT_EQ(s.AllPlayers.size(), 2u);
    EXPECT_FALSE(Files::Exists(paths[c.removeIndex]));
    EXPECT_EQ(s.DefaultCharacterId, c.expectDefault < 0 ? "" : ids[c.expectDefault]);
}

INSTANTIATE_TEST_SUITE_P(Cases, RemovalTest,
                         ::testing::Values(RemovalCase{"DefaultFirstRemoved", 0, 0, 1},
                                           RemovalCase{"DefaultMiddleRemoved", 1, 1, 0},
                                           RemovalCase{"OtherRemoved", 2, 0, 2},
                                           RemovalCase{"NoDefault", -1, 1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveDataTest, RemovingTheLastCharacterClearsTheDefaultAndAGoneFileIsNoObstacle) {
    SaveData s;
    // The path is inside the data directory but no file was made for it, so the removal has
    // nothing to delete and must still drop the entry.
    std::string id = s.AddPlayer(dataDir + "/never-written.png");
    s.SetDefaultPlayer(id);
    s.RemovePlayer(id);
    EXPECT_TRUE(s.AllPlayers.empty());
    EXPECT_EQ(s.DefaultCharacterId, "");
    EXPECT_TRUE(engine::Debug::Contains("set default to zero"));
    s.RemovePlayer("no-such-id");  // nothing happens
    // The id no longer belongs to a character, so there is no path to give and the result must be
    // empty.
    s.SetDefaultPlayer(id);
    EXPECT_EQ(s.GetDefaultPlayerPath(), "");
}

TEST_F(SaveDataTest, RemovePlayerNeverDeletesFilesOutsideTheDataDirectory) {
    const std::string outside = (dir / "precious.txt").string();
    ASSERT_TRUE(Files::WriteAtomic(outside, "keep me"));
    SaveData s;
    // A hand-edited file: one path outside the directory, one climbing out of it.
    std::string a = s.AddPlayer(outside);
    // This path begins with the data directory's name yet leads to the same outside file, so
    // comparing prefixes without resolving the dots would let it be deleted.
    std::string b = s.AddPlayer(dataDir + "/../precious.txt");
    s.RemovePlayer(a);
    s.RemovePlayer(b);
    // Both entries still leave the record; it is just their file that must not be touched.
    EXPECT_TRUE(s.AllPlayers.empty());
    EXPECT_EQ(*Files::ReadAll(outside), "keep me");
}

TEST_F(SaveDataTest, MissingEmptyAndBrokenFilesGiveANewRecordAndBrokenOnesAreKept) {
    EXPECT_EQ(SaveData::ReadFromFile(file), SaveData());
    EXPECT_TRUE(engine::Debug::Contains("-- file not found, returning new object"));

    ASSERT_TRUE(Files::WriteAtomic(file, ""));
    EXPECT_EQ(SaveData::ReadFromFile(file), SaveData());
    EXPECT_TRUE(engine::Debug::Contains("' is empty. Returning default SaveData"));

    // JSON that is cut short, a character list of the wrong type, and a list where the whole
    // record should be an object. Each makes the file as a whole unusable, unlike the single bad
    // entries in the next test.
    for (const std::string bad : {"{\"AllPlayers\": [", "{\"AllPlayers\": 5}", "[1, 2]"}) {
        // The directory is emptied first so that the single kept file counted below comes from
        // this round.
        for (const auto& f : Files::List(dataDir)) Files::Delete(f);
        ASSERT_TRUE(Files::WriteAtomic(file, bad));
        EXPECT_EQ(SaveData::ReadFromFile(file), SaveData()) << bad;
        // The broken file is renamed rather than copied, so its old name is free for the next
        // write.
        EXPECT_FALSE(Files::Exists(file)) << bad;
        std::vector<std::string> kept;
        for (const auto& f : Files::List(dataDir))
            if (f.find("savedata.txt.broken-") != std::string::npos) kept.push_back(f);
        ASSERT_EQ(kept.size(), 1u) << bad;
        EXPECT_EQ(*Files::ReadAll(kept[0]), bad);
    }
    EXPECT_TRUE(engine::Debug::Contains("is not a valid save file"));
}

// One character entry (or member) that cannot be read costs only itself.
TEST_F(SaveDataTest, ABadEntryIsSkippedAloneAndTheFileAsReadIsKept) {
    const std::string good = R"({"PlayerId": "a", "ImageFilePath": "/faces/a.png"})";
    const std::string good2 = R"({"PlayerId": "b", "ImageFilePath": "/faces/b.png"})";
    struct Case {
        const char* name;
        std::string text;
        std::string defaultId;
    };
    // Puts the bad entry between two good ones, so reading must carry on past it: a and b have to
    // come out as entries 0 and 1. The default is b, the one after the bad entry.
    auto record = [&](const std::string& bad,
                      const std::string& tail = R"("DefaultCharacterId": "b")") {
        return "{\"AllPlayers\": [" + good + ", " + bad + ", " + good2 + "], " + tail + "}";
    };
    for (const Case& c : {
             Case{"a path of the wrong type", record(R"({"PlayerId": "x", "ImageFilePath": 7})"),
                  "b"},
             Case{"an entry that is not an object", record("\"x\""), "b"},
             Case{"an id too large for 32 bits",
                  record(R"({"PlayerId": "x", "GObject": {"instanceID": 99999999999}})"), "b"},
             Case{"a default id of the wrong type",
                  record(R"({"PlayerId": "x", "HasAlternateImage": "yes"})",
                         R"("DefaultCharacterId": 5)"),
                  ""},
             Case{"game types that are not a list",
                  record("[]", R"("DefaultCharacterId": "b", "GameTypes": 3)"), "b"},
         }) {
        SCOPED_TRACE(c.name);
        for (const auto& f : Files::List(dataDir)) Files::Delete(f);
        ASSERT_TRUE(Files::WriteAtomic(file, c.text));
        // Clears the log so that the message about skipping must come from this case.
        engine::Debug::Clear();
        SaveData s = SaveData::ReadFromFile(file);
        ASSERT_EQ(s.AllPlayers.size(), 2u);
        EXPECT_EQ(s.AllPlayers[0].ImageFilePath, "/faces/a.png");
        EXPECT_EQ(s.AllPlayers[1].ImageFilePath, "/faces/b.png");
        EXPECT_EQ(s.DefaultCharacterId, c.defaultId);
        // None of the texts has a usable GameTypes list, so the two come from a new record's
        // values.
        EXPECT_EQ(s.GameTypes.size(), 2u);
        EXPECT_TRUE(engine::Debug::Contains("ReadFromFile: skipped "));
        EXPECT_EQ(Files::ReadAll(file), c.text) << "the file stays where it is";
        int kept = 0;
        // Counts just the kept files whose content equals the case's text, so an altered copy
        // would not pass.
        for (const auto& f : Files::List(dataDir))
            kept +=
                f.find("savedata.txt.broken-") != std::string::npos && Files::ReadAll(f) == c.text;
        EXPECT_EQ(kept, 1)
            << "and a copy as read is kept, since the next write leaves the bad entry out";
    }
}

// Something other than a file in place of the save file is unreadable and moved aside, as a
// corrupt file is; the next write then succeeds.
TEST_F(SaveDataTest, ANonFileInPlaceOfTheSaveFileIsMovedAsideAndWritesWork) {
    // Makes a directory under the save file's own name, with something in it, so that it can
    // neither be read as a file nor simply replaced by one.
    Files::CreateDirectories(file + "/inside");
    EXPECT_EQ(SaveData::ReadFromFile(file), SaveData());
    EXPECT_TRUE(
        engine::Debug::Contains("is not a valid save file (cannot read it: not a regular file)"));
    EXPECT_FALSE(Files::Exists(file));
    bool kept = false;
    // The inner folder must still be there, which shows the directory was moved whole. The rfind
    // from position 0 tests that the name starts with the given text.
    for (const auto& e : fs::directory_iterator(dataDir))
        kept |= e.is_directory() && fs::exists(e.path() / "inside") &&
                e.path().filename().string().rfind("savedata.txt.broken-", 0) == 0;
    EXPECT_TRUE(kept);
    SaveData s;
    s.AddPlayer(Face("a.png"));
    EXPECT_TRUE(s.WriteToFile(file));
    EXPECT_EQ(SaveData::ReadFromFile(file), s);
}

// A data folder whose name is not UTF-8 cannot be written as JSON: the write fails cleanly and
// the file on disk stays as it was.
TEST_F(SaveDataTest, APathThatIsNotUtf8FailsTheWriteCleanly) {
    SaveData before;
    before.AddPlayer(Face("a.png"));
    ASSERT_TRUE(before.WriteToFile(file));
    SaveData after = before;
    // The byte e9 opens a longer UTF-8 sequence, and the slash after it cannot continue one, so
    // the string is invalid. The slash also ends the hex escape, which would otherwise take in
    // further hex digits.
    after.AddPlayer(dataDir + "/caf\xe9/capture.png");
    // Starts as true so that the check below passes just when the call really returned false.
    bool written = true;
    EXPECT_NO_THROW(written = after.WriteToFile(file));
    EXPECT_FALSE(written);
    EXPECT_TRUE(engine::Debug::Contains("failed: the record cannot be written as JSON"));
    EXPECT_EQ(SaveData::ReadFromFile(file), before);
}

TEST_F(SaveDataTest, MembersMissingFromAValidFileTakeTheNewRecordsValues) {
    // A member that is absent is not treated like one of the wrong type: it takes its default,
    // here two game types and an empty image path.
    ASSERT_TRUE(Files::WriteAtomic(file, R"({"AllPlayers": [{"PlayerId": "x"}]})"));
    SaveData s = SaveData::ReadFromFile(file);
    EXPECT_EQ(s.GameTypes.size(), 2u);
    ASSERT_EQ(s.AllPlayers.size(), 1u);
    EXPECT_EQ(s.AllPlayers[0].PlayerId, "x");
    EXPECT_EQ(s.AllPlayers[0].ImageFilePath, "");
}

TEST_F(SaveDataTest, AnInterruptedWriteLeavesThePreviousFileReadable) {
    SaveData before;
    before.AddPlayer(Face("first.png"));
    ASSERT_TRUE(before.WriteToFile(file));

    // Fails the write at each step in turn, up to the final rename. The old record must be read
    // back each time, so nothing may reach the real file before that rename succeeds.
    for (auto step : {Files::WriteStep::Open, Files::WriteStep::Write, Files::WriteStep::Sync,
                      Files::WriteStep::Rename}) {
        SaveData after = before;
        // Face writes through WriteAtomic as well, so the image has to be made before the fault is
        // set.
        after.AddPlayer(Face("second.png"));
        Files::SetWriteFaultForTesting([step](Files::WriteStep s) { return s == step; });
        EXPECT_FALSE(after.WriteToFile(file));
        // Removed before the next round, whose own Face call has to write.
        Files::SetWriteFaultForTesting({});
        EXPECT_EQ(SaveData::ReadFromFile(file), before) << static_cast<int>(step);
    }
}

TEST_F(SaveDataTest, StoreReadsTheFileOnceAndASecondStoreRemovesItself) {
    SaveData onDisk;
    onDisk.AddPlayer(Face("one.png"));
    ASSERT_TRUE(onDisk.WriteToFile(file));

    DataService& store = DataService::Instance();
    // The first use of the store reads the file, so the record has to be on disk before this
    // point.
    EXPECT_EQ(store.SaveData(), onDisk);
    EXPECT_EQ(store.gameObject().name, "DataService");
    EXPECT_TRUE(eng->survivesSceneLoads(&store.gameObject()));

    // Later changes to the file are not read again; the store's record is written back whole.
    ASSERT_TRUE(Files::WriteAtomic(file, "{}"));
    EXPECT_EQ(&DataService::Instance(), &store);
    store.SaveData().AddPlayer(Face("two.png"));
    ASSERT_TRUE(store.WriteSaveData(file));
    // One character read at the start and one added make two. Had the store read the file again,
    // the empty object would have left it with one.
    EXPECT_EQ(SaveData::ReadFromFile(file).AllPlayers.size(), 2u);

    auto* second = eng->CreateObject("Another")->AddComponent<DataService>();
    EXPECT_TRUE(engine::Debug::Contains("awake !=this"));
    Frames(1);
    // Just the extra component goes; its object is still found by name. The removal is checked
    // after a frame has run, and the pointer to it must not be used from then on.
    EXPECT_EQ(eng->Find("Another")->GetComponent<DataService>(), nullptr);
    (void)second;
    EXPECT_EQ(&DataService::Instance(), &store);
}

}  // namespace
