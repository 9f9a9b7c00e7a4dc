/*
 * Builds the character menu over a temporary data directory and presses its buttons as a player
 * would. Characters are added to the record first, then Menu builds one tile for each, and the
 * results are read from the tiles, the log and the save file on disk. Between them the tests cover
 * the texts of each mode, the default mark, deletion, faces that cannot be loaded and saves that
 * fail.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "CharacterFixture.h"
#include "characters/CharacterScenes.h"
#include "characters/PlayerMenuController.h"
#include "characters/PlayerMenuItem.h"
#include "engine/Files.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/Toast.h"
#include "shell/UiKit.h"

using characters::PlayerMenuController;
using characters::PlayerMenuItem;
using characters::SaveData;
using characters::SelectType;

namespace {

class PlayerMenuTest : public mugloo_test::CharacterFixture {
  protected:
    // n characters with face files; returns their ids in creation order.
    std::vector<std::string> Characters(int n) {
        // Adding characters changes the record in memory, so tests call this before Menu, which
        // builds its tiles from that record.
        std::vector<std::string> ids;
        for (int i = 0; i < n; ++i)
            ids.push_back(Data().AddPlayer(Face("capture_" + std::to_string(i) + ".png")));
        return ids;
    }
    PlayerMenuController* Menu(SelectType mode) {
        engine::GameObject* canvas = shell::ui::Canvas("TestCanvas", 0);
        // The frame after building lets the menu start before a test looks at its tiles.
        PlayerMenuController* m = characters::BuildPlayerMenu(canvas, mode, true);
        Frames(1);
        return m;
    }
    static PlayerMenuItem* Item(PlayerMenuController* m, size_t i) {
        return m->PlayerItems.at(i)->GetComponent<PlayerMenuItem>();
    }
    static bool Marked(PlayerMenuItem* t) { return t->SelectedIcon->activeSelf(); }
    static bool OffersDefault(PlayerMenuItem* t) {
        return t->SelectPlayerButton->gameObject().activeSelf();
    }
    // Reads the disk afresh on each call, so a check on it proves that a change was written and
    // not just made in memory.
    SaveData File() { return SaveData::ReadFromFile(shell::GameSettings::SAVE_DATA_FILE_PATH); }
};

TEST_F(PlayerMenuTest, ModesSetTitleInfoAndTileButtons) {
    struct Case {
        SelectType mode;
        int characters;
        const char* title;
        const char* info;
        bool canDelete;
        const char* label;
    };
    const char* kMax =
        "You have created the maximum number of characters, delete some if you'd like to add more.";
    const Case cases[] = {
        {SelectType::AfterAdding, 0, "My Characters", "You can add up to 5 characters", true, ""},
        {SelectType::AfterAdding, 4, "My Characters", "You can add up to 5 characters", true,
         "Set as Default Character"},
        {SelectType::AfterAdding, 5, "My Characters", kMax, true, "Set as Default Character"},
        {SelectType::FromHome, 5, "My Characters", kMax, true, "Set as Default Character"},
        {SelectType::Ingame, 5, "Select character", "Select a character", false,
         "Select Character"},
    };
    for (const Case& c : cases) {
        // Puts the mode in the tens and the character count in the units, so a failure names its
        // case: mode value 1 with 5 characters reads 15.
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.characters);
        NewEngine();
        Characters(c.characters);
        PlayerMenuController* m = Menu(c.mode);
        EXPECT_EQ(m->TitleText->text, c.title);
        EXPECT_EQ(m->InfoText->text, c.info);
        // Stops here on a mismatch, because the loop uses the same index for the tiles and for
        // AllPlayers. With no characters the loop does not run, so that case's empty label is not
        // compared.
        ASSERT_EQ(m->PlayerItems.size(), static_cast<size_t>(c.characters));
        for (size_t i = 0; i < m->PlayerItems.size(); ++i) {
            PlayerMenuItem* t = Item(m, i);
            EXPECT_EQ(t->PlayerId, Data().AllPlayers[i].PlayerId);
            EXPECT_EQ(t->CloseButton->gameObject().activeSelf(), c.canDelete);
            EXPECT_EQ(t->SetPlayerButtonText->text, c.label);
            ASSERT_TRUE(t->FaceImage->sprite);
            EXPECT_EQ(t->FaceImage->sprite->rect, (engine::Rect{0, 0, 500, 500}));
        }
        // Each case names its faces from capture_0.png up, so the directory is emptied to keep one
        // case's files out of the next.
        std::filesystem::remove_all(DataDir());
        engine::Files::CreateDirectories(DataDir());
    }
}

TEST_F(PlayerMenuTest, DefaultMarkFollowsTheSavedDefaultAndSettingOneWritesTheFile) {
    auto ids = Characters(3);
    PlayerMenuController* m = Menu(SelectType::AfterAdding);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(Marked(Item(m, i))) << "no default: no mark";
        EXPECT_TRUE(OffersDefault(Item(m, i)));
    }
    // Two tiles are pressed in turn to show that the second choice replaces the first, in the file
    // as well as in the marks.
    Item(m, 2)->SelectPlayerButton->Press();
    EXPECT_EQ(File().DefaultCharacterId, ids[2]);
    Item(m, 1)->SelectPlayerButton->Press();
    EXPECT_EQ(File().DefaultCharacterId, ids[1]);
    int marked = 0;
    for (size_t i = 0; i < 3; ++i) {
        marked += Marked(Item(m, i));
        EXPECT_EQ(OffersDefault(Item(m, i)), i != 1);
    }
    EXPECT_EQ(marked, 1);
    EXPECT_TRUE(Marked(Item(m, 1)));

    // Built again (a new visit), the saved default is the marked one.
    NewEngine();
    // No characters are added after NewEngine, so the three tiles and the mark can come from
    // nowhere but the saved file. The menu pointer is taken again because the old one belongs to
    // the previous engine.
    m = Menu(SelectType::FromHome);
    ASSERT_EQ(m->PlayerItems.size(), 3u);
    EXPECT_TRUE(Marked(Item(m, 1)));
    EXPECT_FALSE(Marked(Item(m, 0)));
    EXPECT_FALSE(OffersDefault(Item(m, 1)));
}

TEST_F(PlayerMenuTest, DeletingTheDefaultMovesItToTheFirstRemaining) {
    auto ids = Characters(3);
    Data().DefaultCharacterId = ids[0];
    // Copied before the deletion, since the entry that holds the path is about to leave the list.
    const std::string face0 = Data().AllPlayers[0].ImageFilePath;
    PlayerMenuController* m = Menu(SelectType::AfterAdding);
    ASSERT_TRUE(Marked(Item(m, 0)));
    // Kept as an address to compare with and not dereferenced, as the tile is gone by then.
    engine::GameObject* gone = m->PlayerItems[0].get();
    Item(m, 0)->CloseButton->Press();
    Frames(1);
    EXPECT_TRUE(engine::Debug::Contains("remove " + ids[0]));
    SaveData f = File();
    ASSERT_EQ(f.AllPlayers.size(), 2u);
    EXPECT_EQ(f.AllPlayers[0].PlayerId, ids[1]);
    // With characters 0, 1 and 2 and 0 the default, removing 0 leaves 1 first in the list, so 1
    // takes over.
    EXPECT_EQ(f.DefaultCharacterId, ids[1]);
    EXPECT_FALSE(engine::Files::Exists(face0));
    ASSERT_EQ(m->PlayerItems.size(), 2u);
    for (auto& t : m->PlayerItems) EXPECT_NE(t.get(), gone);
    // The new default's tile is marked at once, and only it.
    EXPECT_TRUE(Marked(Item(m, 0)));
    EXPECT_FALSE(OffersDefault(Item(m, 0)));
    EXPECT_FALSE(Marked(Item(m, 1)));
    EXPECT_TRUE(OffersDefault(Item(m, 1)));

    // Deleting one that is not the default leaves the default alone.
    Item(m, 1)->CloseButton->Press();
    // Tile 1 now stands for the third character, because the list moved up by one after the first
    // deletion.
    Frames(1);
    EXPECT_EQ(File().DefaultCharacterId, ids[1]);
    EXPECT_EQ(File().AllPlayers.size(), 1u);
}

TEST_F(PlayerMenuTest, DeletingTheOnlyCharacterLeavesAnEmptyRowAndNoDefault) {
    auto ids = Characters(1);
    Data().DefaultCharacterId = ids[0];
    PlayerMenuController* m = Menu(SelectType::FromHome);
    Item(m, 0)->CloseButton->Press();
    Frames(1);
    EXPECT_TRUE(m->PlayerItems.empty());
    // The list and the scene are checked separately: a tile dropped from PlayerItems could still
    // be left as a child of the scroll content.
    EXPECT_EQ(m->ScrollContent->transform().childCount(), 0);
    SaveData f = File();
    EXPECT_TRUE(f.AllPlayers.empty());
    EXPECT_EQ(f.DefaultCharacterId, "");
}

TEST_F(PlayerMenuTest, AFaceThatCannotBeLoadedGetsAStandInTileThatCanBeDeleted) {
    auto ids = Characters(3);
    const std::string gone = Data().AllPlayers[1].ImageFilePath;
    const std::string broken = Data().AllPlayers[2].ImageFilePath;
    std::filesystem::remove(gone);
    // Truncating removes the old image bytes, and the temporary stream closes at the end of the
    // statement, so the menu finds the finished text on disk. With the file removed above, this
    // covers both a missing face and an unreadable one.
    std::ofstream(broken, std::ios::trunc) << "not a png";
    PlayerMenuController* m = Menu(SelectType::AfterAdding);
    ASSERT_EQ(m->PlayerItems.size(), 3u) << "every saved character has a tile";
    EXPECT_TRUE(engine::Debug::Contains("Couldn't load texture from " + gone));
    EXPECT_TRUE(engine::Debug::Contains("Couldn't load texture from " + broken));
    auto faceOf = [&](size_t i) { return Item(m, i)->FaceImage->sprite; };
    // All three sprites must exist before their textures are read below.
    ASSERT_TRUE(faceOf(0) && faceOf(1) && faceOf(2));
    // Textures are compared rather than sprites, so the check does not depend on both loads giving
    // the same sprite object.
    const auto standIn = engine::Sprite::Load(PlayerMenuController::kMissingFaceAsset, 100, 0, 1);
    ASSERT_TRUE(standIn);
    EXPECT_NE(faceOf(0)->texture, standIn->texture) << "a loadable face is shown as it is";
    EXPECT_EQ(faceOf(1)->texture, standIn->texture);
    EXPECT_EQ(faceOf(2)->texture, standIn->texture);

    Item(m, 1)->CloseButton->Press();
    Frames(1);
    SaveData f = File();
    ASSERT_EQ(f.AllPlayers.size(), 2u);
    EXPECT_EQ(f.AllPlayers[0].PlayerId, ids[0]);
    // Deleting the middle character must keep the other two in order, though the last one's face
    // is unreadable too.
    EXPECT_EQ(f.AllPlayers[1].PlayerId, ids[2]);
}

TEST_F(PlayerMenuTest, AChangeThatCannotBeSavedIsToldOnScreen) {
    auto ids = Characters(2);
    // Puts a good file on disk first, so the last check has something to compare with once the
    // saves have failed.
    ASSERT_TRUE(characters::DataService::Instance().WriteSaveData(
        shell::GameSettings::SAVE_DATA_FILE_PATH));
    PlayerMenuController* m = Menu(SelectType::FromHome);
    // Returning true makes that step fail, so each save from here on stops as it opens its file.
    engine::Files::SetWriteFaultForTesting([](engine::Files::WriteStep s) {
        return s == engine::Files::WriteStep::Open;
    });
    // Both buttons are looked up before the first press, so neither lookup depends on what the
    // other press did to the tiles.
    for (auto* button : {Item(m, 1)->SelectPlayerButton.get(), Item(m, 0)->CloseButton.get()}) {
        SCOPED_TRACE(button->name());
        // Without clearing, the toast logged for the first button would satisfy the check for the
        // second.
        engine::Debug::Clear();
        button->Press();
        Frames(1);
        EXPECT_TRUE(engine::Debug::Contains(std::string("Toast: ") +
                                            PlayerMenuItem::kNotSavedMessage));
    }
    // The fault is set for the whole process and would otherwise make later tests' writes fail.
    engine::Files::SetWriteFaultForTesting({});
    EXPECT_EQ(File().AllPlayers.size(), 2u) << "the file on disk is as it was";
}

TEST_F(PlayerMenuTest, BelowTheLimitAgainTheInfoLineSaysSo) {
    Characters(5);
    PlayerMenuController* m = Menu(SelectType::FromHome);
    EXPECT_EQ(m->InfoText->text,
              "You have created the maximum number of characters, delete some if you'd like to add "
              "more.");
    // Five characters are the limit, so one deletion must bring back the normal text without
    // building the menu again.
    Item(m, 4)->CloseButton->Press();
    Frames(1);
    EXPECT_EQ(m->InfoText->text, "You can add up to 5 characters");
}

TEST_F(PlayerMenuTest, CloseLeavesForHomeOrHidesThePanel) {
    Characters(1);
    PlayerMenuController* m = Menu(SelectType::Ingame);
    // In this mode closing just deactivates the panel, which keeps its tiles, so
    // SelectPlayersClicked can show it again at once.
    m->CloseButtonClicked();
    EXPECT_FALSE(m->gameObject().activeSelf());
    m->SelectPlayersClicked();
    EXPECT_TRUE(m->gameObject().activeSelf());
    EXPECT_EQ(m->PlayerItems.size(), 1u) << "showing again does not rebuild";

    Load(characters::kPlayersScene);
    // The loaded scene has a menu of its own, so it is looked up here instead of using the one
    // built above.
    auto* menu = eng->FindObjectOfType<PlayerMenuController>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->SelectedType, SelectType::AfterAdding);
    EXPECT_EQ(menu->PlayerItems.size(), 1u);
}

}  // namespace
