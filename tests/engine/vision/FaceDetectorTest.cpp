/*
 * Runs the face detector over real photos and over bitmaps with nothing to find, checking both
 * whether a face is reported and where. LoadPhoto turns a name into a bitmap, which goes to the
 * detector directly or, shared, to a FaceSearch that works on another thread and is polled until
 * done. Positions are compared with one point measured on the portrait, scaled when the photo is.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/TestPhotos.h"
#include "engine/Files.h"
#include "engine/vision/FaceDetector.h"

using namespace engine;

namespace {

// A missing file is recorded as a failure here without stopping the test, so callers assert on the
// returned optional before they use it.
std::optional<Bitmap> LoadPhoto(const std::string& name) {
    const std::string path = mugloo_test::TestPhoto(name);
    if (!Files::Exists(path)) {
        ADD_FAILURE() << path << " is missing: run tools/test-photos.sh";
        return std::nullopt;
    }
    return Bitmap::Load(path);
}

// The astronaut portrait (512 x 512): the middle of her face, between eyes and mouth, read off
// the picture by eye; a badge on her suit lower left is a face-like pattern.
constexpr float kFaceX = 222, kFaceY = 128;

struct PhotoCase {
    const char* name;
    bool hasFace;
};

class FaceDetectorPhotos : public ::testing::TestWithParam<PhotoCase> {};

TEST_P(FaceDetectorPhotos, FindsTheFaceOnlyWhereThereIsOne) {
    const PhotoCase c = GetParam();
    auto photo = LoadPhoto(c.name);
    ASSERT_TRUE(photo);
    const auto face = FaceDetector::Main(*photo);
    ASSERT_EQ(face.has_value(), c.hasFace);
    if (!c.hasFace) return;
    EXPECT_TRUE(face->rect.Contains({kFaceX, kFaceY}))
        << face->rect.x << "," << face->rect.y << " " << face->rect.width;
    // Accepts widths from 65 to 115 pixels.
    EXPECT_NEAR(face->rect.width, 90, 25);
}

INSTANTIATE_TEST_SUITE_P(Photos, FaceDetectorPhotos,
                         ::testing::Values(PhotoCase{"astronaut.png", true},
                                           PhotoCase{"chelsea.png", false},
                                           PhotoCase{"coffee.png", false},
                                           PhotoCase{"rocket.jpg", false}),
                         [](const auto& info) {
                             // The extension is cut off because test names may not hold a dot:
                             // "astronaut.png" becomes "astronaut".
                             std::string n = info.param.name;
                             return n.substr(0, n.find('.'));
                         });

TEST(FaceDetector, ABigPhotoGivesTheSameFaceInItsOwnPixels) {
    auto photo = LoadPhoto("astronaut.png");
    ASSERT_TRUE(photo);
    const Bitmap big = photo->Resized(4000, 4000);
    const auto face = FaceDetector::Main(big);
    ASSERT_TRUE(face);
    // k is 7.8125, so the face point moves to (1734.375, 1000) and the expected width to about
    // 703, give or take 195.
    const float k = 4000.0f / 512.0f;
    EXPECT_TRUE(face->rect.Contains({kFaceX * k, kFaceY * k}));
    EXPECT_NEAR(face->rect.width, 90 * k, 25 * k);
}

TEST(FaceDetector, NothingIsFoundInNothing) {
    EXPECT_FALSE(FaceDetector::Main(Bitmap()));
    EXPECT_FALSE(FaceDetector::Main(Bitmap(300, 200, Color::Hex(0x80C0FF))));
    Bitmap broken(64, 64);
    broken.rgba.resize(10);  // fewer bytes than its size says
    EXPECT_TRUE(FaceDetector::Detect(broken).empty());
}

TEST(FaceSearch, RunsOnAWorkerAndReportsWhenDone) {
    auto photo = LoadPhoto("astronaut.png");
    ASSERT_TRUE(photo);
    FaceSearch search(std::make_shared<const Bitmap>(*photo));
    while (!search.done()) std::this_thread::yield();
    // The result is read only after done() has turned true.
    ASSERT_TRUE(search.result());
    EXPECT_TRUE(search.result()->rect.Contains({kFaceX, kFaceY}));
    // Dropped while searching: waits for its worker.
    { FaceSearch dropped(std::make_shared<const Bitmap>(*photo)); }
    { FaceSearch none(nullptr); }
}

}  // namespace
