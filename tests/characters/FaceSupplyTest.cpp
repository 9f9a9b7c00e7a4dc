// The face supply against the real character store: the default face on a scene object, and
// face lists read from the saved characters' files.
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "characters/InGameCustomSpriteController.h"
#include "engine/render/SpriteRenderer.h"

using characters::InGameCustomSpriteController;

namespace {

// Keeps the scene object's first sprite, so a test can tell by comparing pointers whether the face
// was replaced. Characters and the default must be in the store before Supply is called with
// autoLoad, because the supply starts in the frame that Supply runs.
class FaceSupplyTest : public mugloo_test::CharacterFixture {
  protected:
    // A scene object with a picture of its own and a supply pointing at it.
    InGameCustomSpriteController* Supply(bool autoLoad, bool autoHide) {
        auto* faceObj = eng->CreateObject("Face");
        sceneSprite = engine::Sprite::Create(
            engine::Texture::FromBitmap(engine::Bitmap(8, 8, engine::Color::white())));
        renderer = faceObj->AddComponent<engine::SpriteRenderer>();
        renderer->sprite = sceneSprite;
        auto* s = eng->CreateObject("CustomSpriteController")
                      ->AddComponent<InGameCustomSpriteController>();
        s->CustomSprite = faceObj;
        // Set after AddComponent but before the first frame: start-up reads these flags, so
        // running the frame earlier would use the wrong ones.
        s->AutoLoadSprite = autoLoad;
        s->AutoHideNoDefaultChar = autoHide;
        Frames(1);
        return s;
    }
    engine::SpritePtr sceneSprite;
    engine::SpriteRenderer* renderer = nullptr;
};

TEST_F(FaceSupplyTest, StartPutsTheDefaultFaceOnTheObject) {
    std::string a = Data().AddPlayer(Face("a.png", engine::Color::red()));
    std::string b = Data().AddPlayer(Face("b.png", engine::Color::blue()));
    // The default is the second character, so a blue face shows that the id decides and not the
    // order in the list.
    Data().DefaultCharacterId = b;
    auto* s = Supply(true, true);
    ASSERT_NE(renderer->sprite, sceneSprite);
    EXPECT_EQ(renderer->sprite->texture->pixels().GetPixel(250, 250), engine::Color::blue());
    // A 500-pixel face is 5 units wide, which makes 100 pixels to the unit.
    EXPECT_EQ(renderer->sprite->size(), (engine::Vec2{5, 5}));
    EXPECT_TRUE(renderer->enabled());
    EXPECT_TRUE(s->HasSprites());
}

TEST_F(FaceSupplyTest, NoDefaultHidesOnlyWhenAsked) {
    Data().AddPlayer(Face("a.png"));
    // NewEngine below starts the hub again, which opens the store, so the character has to be in
    // the file by then.
    characters::DataService::Instance().WriteSaveData(shell::GameSettings::SAVE_DATA_FILE_PATH);
    Supply(true, false);
    EXPECT_EQ(renderer->sprite, sceneSprite);
    EXPECT_TRUE(renderer->enabled());
    EXPECT_TRUE(engine::Debug::Contains("No default character set"));

    NewEngine();
    // Supply also replaces `renderer` and `sceneSprite`, so nothing below touches objects of the
    // engine that is gone.
    auto* s = Supply(true, true);
    EXPECT_FALSE(renderer->enabled());
    ASSERT_EQ(Data().AllPlayers.size(), 1u);
    // A later success gives the face but does not show the renderer again.
    Data().DefaultCharacterId = Data().AllPlayers[0].PlayerId;
    s->GetGameSprite(false);
    EXPECT_NE(renderer->sprite, sceneSprite);
    EXPECT_FALSE(renderer->enabled());
}

TEST_F(FaceSupplyTest, AMissingDefaultFaceLeavesTheScenePicture) {
    // The store takes the path without a file behind it, so the failure comes only when the face
    // is loaded.
    std::string id = Data().AddPlayer(DataDir() + "/gone.png");
    Data().DefaultCharacterId = id;
    auto* s = Supply(false, false);
    s->GetGameSprite(true);
    EXPECT_EQ(renderer->sprite, sceneSprite);
    EXPECT_TRUE(renderer->enabled());
    EXPECT_TRUE(engine::Debug::Contains("Couldn't load texture from " + DataDir() + "/gone.png"));
}

TEST_F(FaceSupplyTest, ListsComeFromTheSavedCharacters) {
    // One flat colour per character, so a single pixel tells whose face a sprite is.
    const engine::Color colours[] = {engine::Color::red(), engine::Color::green(),
                                     engine::Color::blue(), engine::Color::white(),
                                     engine::Color::black()};
    std::vector<std::string> ids;
    for (int i = 0; i < 5; ++i)
        ids.push_back(Data().AddPlayer(Face("f" + std::to_string(i) + ".png", colours[i])));
    Data().DefaultCharacterId = ids[2];
    std::filesystem::remove(Data().AllPlayers[3].ImageFilePath);  // deleted behind our back
    auto* s = Supply(false, false);
    auto colourOf = [](const engine::SpritePtr& sp) {
        return sp->texture->pixels().GetPixel(250, 250);
    };
    // Of characters 0 to 4, number 3 has lost its file and number 2 is the default, which the
    // second argument leaves out. That gives 0, 1 and 4 in saved order, with no empty entry for
    // the lost file.
    auto skip = s->GetSpriteList(5, true, false);
    ASSERT_EQ(skip.size(), 3u);
    EXPECT_EQ(colourOf(skip[0]), colours[0]);
    EXPECT_EQ(colourOf(skip[1]), colours[1]);
    EXPECT_EQ(colourOf(skip[2]), colours[4]);
    // With the default kept the list is 0, 1, 2 and 4; the first argument is an upper limit, so 2
    // cuts it to two.
    EXPECT_EQ(s->GetSpriteList(5, false, false).size(), 4u);
    EXPECT_EQ(s->GetSpriteList(2, false, false).size(), 2u);
    EXPECT_EQ(s->GetSpriteList(5, true, true).size(), 3u);
}

TEST_F(FaceSupplyTest, NoCharactersNoFaces) {
    auto* s = Supply(false, false);
    EXPECT_FALSE(s->HasSprites());
    EXPECT_TRUE(s->GetSpriteList(5, false, true).empty());
}

}  // namespace
