#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "characters/CamCap.h"
#include "characters/FramedPhotoView.h"
#include "engine/Files.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"

namespace fs = std::filesystem;

namespace {

class FramedPhotoViewTest : public mugloo_test::CharacterFixture {};

// A photo red on its left half and blue on its right, zoomed well past the screen on a large
// screen, must keep a straight, upright border between the halves, on screen and in the face.
TEST_F(FramedPhotoViewTest, AZoomedPhotoOnALargeScreenIsNotSheared) {
    screenWidth = 1080;
    screenHeight = 1920;
    NewEngine();
    Load(characters::kCreateCharacterScene);
    auto* cap = eng->FindObjectOfType<characters::CamCap>();
    ASSERT_NE(cap, nullptr);
    engine::Bitmap photo(1200, 1600, engine::Color::red());
    for (int y = 0; y < photo.height; ++y)
        for (int x = photo.width / 2; x < photo.width; ++x) {
            uint8_t* p = photo.At(x, y);
            p[0] = 0, p[2] = 255;
        }
    const std::string path = (dir / "halves.png").string();
    ASSERT_TRUE(photo.SavePng(path));
    engine::PickerAnswers::QueueGallery(path);
    cap->GalleryButton->Press();
    Frames(2);
    ASSERT_TRUE(cap->rawImageDisplay->texture);
    // Zoomed three times and moved right: the border lands right of the middle.
    engine::Transform& t = cap->rawImageDisplay->transform();
    t.SetLocalScale({3, 3, 1});
    t.SetPosition(t.position() + engine::Vec3{150, 0, 0});
    Frames(2);

    auto firstBlue = [](const engine::Bitmap& b, int y) {
        for (int x = 0; x < b.width; ++x) {
            engine::Color c = b.GetPixel(x, y);
            if (c.a > 0.5f && c.b > 0.8f && c.r < 0.2f && c.g < 0.2f) return x;
        }
        return -1;
    };
    engine::Bitmap screen = engine::Renderer::Current()->ReadScreen();
    const int top = firstBlue(screen, 960 - 300), bottom = firstBlue(screen, 960 + 300);
    EXPECT_NEAR(top, 690, 4);
    EXPECT_NEAR(bottom, top, 2) << "sheared on screen";

    eng->Find("TakePhoto_Clicked")->GetComponent<engine::Button>()->Press();
    ASSERT_EQ(characters::DataService::Instance().SaveData().AllPlayers.size(), 1u);
    auto face = engine::Bitmap::Load(
        characters::DataService::Instance().SaveData().AllPlayers[0].ImageFilePath);
    ASSERT_TRUE(face);
    const int faceTop = firstBlue(*face, 150), faceBottom = firstBlue(*face, 350);
    EXPECT_NEAR(faceTop, 690 * 500 / 1080, 4);
    EXPECT_NEAR(faceBottom, faceTop, 2) << "sheared in the face image";
}

}  // namespace
