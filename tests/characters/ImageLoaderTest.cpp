/*
 * Takes an image loader from a queued gallery answer to the picture on screen, on a canvas built
 * by hand. An answer is queued before each PickImage call. A good file must end up in the RawImage
 * within the size limit, with its aspect given to the fitter; a bad file or an empty answer must
 * leave both as they were.
 */
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "characters/ImageLoader.h"
#include "engine/Files.h"
#include "engine/render/Texture.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"

namespace {

class ImageLoaderTest : public mugloo_test::CharacterFixture {};

TEST_F(ImageLoaderTest, ShowsAPickedImageAtItsAspectAndIgnoresBadOnes) {
    auto* canvas = eng->CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* view = eng->CreateObject("rawImageDisplay", &canvas->transform());
    auto* raw = view->AddComponent<engine::RawImage>();
    auto* fitter = view->AddComponent<engine::AspectRatioFitter>();
    auto* loader = eng->CreateObject("ImageLoader")->AddComponent<characters::ImageLoader>();
    loader->rawImageDisplay = raw;
    loader->imageFitter = fitter;

    const std::string wide = (dir / "wide.png").string();
    ASSERT_TRUE(engine::Bitmap(300, 100, engine::Color::red()).SavePng(wide));
    engine::PickerAnswers::QueueGallery(wide);
    // With a limit of 150, the 300 x 100 picture is halved to 150 x 50, and its aspect stays 300 /
    // 100 = 3.
    loader->PickImage(150);
    Frames(1);
    ASSERT_TRUE(raw->texture);
    EXPECT_EQ(raw->texture->width(), 150);
    EXPECT_EQ(raw->texture->height(), 50);
    EXPECT_FLOAT_EQ(fitter->aspectRatio, 3.0f);

    const std::string bad = (dir / "bad.png").string();
    ASSERT_TRUE(engine::Files::WriteAtomic(bad, "nope"));
    // Held for the check at the end that neither failed pick replaced the texture.
    auto shown = raw->texture;
    engine::PickerAnswers::QueueGallery(bad);
    loader->PickImage(150);
    engine::PickerAnswers::QueueGallery(std::nullopt);
    loader->PickImage(150);
    Frames(2);
    EXPECT_TRUE(engine::Debug::Contains("Couldn't load texture from " + bad));
    EXPECT_EQ(raw->texture, shown);
    EXPECT_FLOAT_EQ(fitter->aspectRatio, 3.0f);
}

}  // namespace
