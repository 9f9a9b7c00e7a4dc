/*
 * Drives the photo screen of the character creator, from picking a picture through framing it to
 * the saved face and the new character. A test queues the answer the camera or gallery will give,
 * presses the button, runs frames and then looks at the panels, the log, the toast and the files
 * in the data directory. The answer has to be queued before the press, and frames have to run
 * before the outcome is read. The later tests cover the face search, which runs on a worker, so
 * they keep running frames until it is no longer pending. Pictures are generated on the spot or
 * taken from the test data and test photos.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <regex>
#include <thread>

#include "tests/support/TestPhotos.h"
#include "CharacterFixture.h"
#include "characters/CamCap.h"
#include "characters/GalleryListPanel.h"
#include "characters/PlayerMenuController.h"
#include "engine/Files.h"
#include "engine/PlayerPrefs.h"
#include "engine/render/Texture.h"
#include "engine/services/CameraDevices.h"
#include "engine/services/GalleryPicker.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/Toast.h"

using characters::CamCap;
namespace fs = std::filesystem;

namespace {

// Starts each test on a freshly loaded character creation scene, with its CamCap already looked
// up.
class CamCapTest : public mugloo_test::CharacterFixture {
  protected:
    // The base set-up has to run first because Load and the lookup need the engine it provides.
    void SetUp() override {
        CharacterFixture::SetUp();
        Load(characters::kCreateCharacterScene);
        cap = eng->FindObjectOfType<CamCap>();
        ASSERT_NE(cap, nullptr);
    }
    // A photo outside the data directory, as a gallery would hand it over.
    std::string Photo(const std::string& name, int w, int h, engine::Color c) {
        // The file goes straight into dir, and callers pass names without the capture_ prefix, so
        // a source photo is not mistaken for a saved face.
        std::string p = (dir / name).string();
        EXPECT_TRUE(engine::Bitmap(w, h, c).SavePng(p));
        return p;
    }
    // Plays one whole pick: queues the answer, presses the matching button and runs two frames so
    // the result can arrive. Any name other than "CameraButton" goes to the gallery.
    void PickVia(const char* button, const std::string& path) {
        // Compared as a std::string because == on two char pointers would compare addresses, not
        // text.
        if (std::string(button) == "CameraButton")
            engine::PickerAnswers::QueueCamera(path);
        else
            engine::PickerAnswers::QueueGallery(path);
        // A failed ASSERT returns from this helper only; the calling test carries on and fails at
        // its own checks.
        ASSERT_TRUE(cap->CameraButton && cap->GalleryButton);
        (std::string(button) == "CameraButton" ? cap->CameraButton : cap->GalleryButton)->Press();
        Frames(2);
    }
    bool Selecting() const { return cap->SelectCanvas->gameObject().activeSelf(); }
    // Framing needs both the adjust canvas and its controls active; one without the other does not
    // count.
    bool Framing() const {
        return cap->AdjustCanvas->gameObject().activeSelf() &&
               cap->AdjustControls->gameObject().activeSelf();
    }
    // Lists the saved faces by file name: rfind with position 0 can only match at the start, so
    // "capture_1.png" counts and "my_capture_1.png" does not. The full paths are returned, ready
    // to compare with ImageFilePath.
    std::vector<std::string> Captures() const {
        std::vector<std::string> out;
        for (auto& f : engine::Files::List(DataDir()))
            if (fs::path(f).filename().string().rfind("capture_", 0) == 0) out.push_back(f);
        return out;
    }
    // Points into the loaded scene, so a test that loads the creation scene again has to look it
    // up again before using it.
    CamCap* cap = nullptr;
};

TEST_F(CamCapTest, StartsOnTheFirstPanel) {
    EXPECT_TRUE(Selecting());
    EXPECT_FALSE(cap->AdjustCanvas->gameObject().activeSelf());
    EXPECT_FALSE(cap->AdjustControls->gameObject().activeSelf());
    EXPECT_FALSE(cap->HomeButton->gameObject().activeSelf());
    EXPECT_TRUE(cap->GalleryButton->gameObject().activeSelf());
    EXPECT_TRUE(cap->CameraButton->gameObject().activeSelf());
}

TEST_F(CamCapTest, FiveCharactersLeaveOnlyTheHomeButton) {
    // The characters are added straight to the data, after SetUp has already loaded the scene. The
    // scene is therefore loaded again so that it starts with five of them.
    for (int i = 0; i < 5; ++i) Data().AddPlayer(Face("capture_" + std::to_string(i) + ".png"));
    Load(characters::kCreateCharacterScene);
    cap = eng->FindObjectOfType<CamCap>();
    EXPECT_EQ(cap->InfoText->text,
              "You have created a maximum of 5 characters, delete some if you'd like to add more.");
    EXPECT_FALSE(cap->GalleryButton->gameObject().activeSelf());
    EXPECT_FALSE(cap->CameraButton->gameObject().activeSelf());
    EXPECT_TRUE(cap->HomeButton->gameObject().activeSelf());
    // Even when asked directly, no sixth face is saved.
    cap->TakePhoto_Clicked();
    // The count stays at five, so the limit is kept by the save path too and not just by hiding
    // the two pick buttons.
    EXPECT_EQ(Data().AllPlayers.size(), 5u);
}

TEST_F(CamCapTest, APickedPhotoIsFramedUprightWithItsAspect) {
    const std::string jpg = std::string(MUGLOO_TEST_DATA) + "/exif_right_top.jpg";
    PickVia("GalleryButton", jpg);
    EXPECT_TRUE(engine::Debug::Contains("Image path: " + jpg));
    EXPECT_TRUE(engine::Debug::Contains("Permission result: Granted"));
    ASSERT_TRUE(Framing());
    EXPECT_FALSE(Selecting());
    auto tex = cap->rawImageDisplay->texture;
    ASSERT_TRUE(tex);
    // Stored 60 x 40 with the red half on the left and a quarter turn clockwise in EXIF.
    EXPECT_EQ(tex->width(), 40);
    // Width and height have changed places against the stored 60 x 40, and the fitter has to use
    // the turned shape, 40/60, or the photo would be stretched.
    EXPECT_EQ(tex->height(), 60);
    EXPECT_FLOAT_EQ(cap->imageFitter->aspectRatio, 40.0f / 60.0f);
    // Both samples lie on the middle column, 5 rows from the top and 5 from the bottom. A
    // clockwise quarter turn brings the left edge to the top, so the red half must be above and
    // the blue half below; a turn the other way would swap them.
    engine::Color top = tex->pixels().GetPixel(20, 5), bottom = tex->pixels().GetPixel(20, 55);
    EXPECT_GT(top.r, 0.8f);
    EXPECT_LT(top.b, 0.2f);
    EXPECT_GT(bottom.b, 0.8f);

    // Back to the first panel without saving anything.
    cap->BackToSelect();
    EXPECT_TRUE(Selecting());
    EXPECT_TRUE(Captures().empty());
}

TEST_F(CamCapTest, CancelledCameraOrGalleryChangesNothing) {
    // An answer of nullopt stands for the player closing the camera or the gallery without
    // choosing.
    engine::PickerAnswers::QueueCamera(std::nullopt);
    cap->CameraButton->Press();
    engine::PickerAnswers::QueueGallery(std::nullopt);
    cap->GalleryButton->Press();
    Frames(2);
    EXPECT_TRUE(
        engine::Debug::Contains("TakePic maxsize " + std::to_string(CamCap::kPhotoMaxSize)));
    EXPECT_TRUE(Selecting());
    EXPECT_FALSE(cap->rawImageDisplay->texture);
    EXPECT_EQ(shell::Toast::Find(), nullptr) << "a cancel is no failure to report";
}

TEST_F(CamCapTest, BadPicturesGiveTheLogLineAndTheFirstPanelAndSaveNothing) {
    const std::string good = Photo("good.png", 64, 64, engine::Color::green());
    auto bytes = *engine::Files::ReadAll(good);
    const std::string truncated = (dir / "truncated.png").string();
    // The first half of a valid PNG: the signature and header are intact but the picture data
    // breaks off, so looking at the start of the file is not enough to reject it.
    engine::Files::WriteAtomic(truncated, bytes.substr(0, bytes.size() / 2));
    const std::string text = (dir / "notes.jpg").string();
    engine::Files::WriteAtomic(text, "this is not a picture\n");
    // A PNG whose header claims 100000 x 100000 pixels: refused before decoding.
    std::string giant = bytes.substr(0, 24);
    auto be32 = [](uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    // In a PNG the width and height are two big-endian 32-bit numbers at offsets 16 and 20, after
    // the 8-byte signature and the header chunk's length and type. 100000 is 0x000186A0, written
    // as the bytes 00 01 86 A0, and the two together replace exactly 8 bytes.
    giant.replace(16, 8, be32(100000) + be32(100000));
    const std::string huge = (dir / "giant.png").string();
    engine::Files::WriteAtomic(huge, giant + bytes.substr(24));
    // This path is never written, so it stands for a photo that disappeared between being chosen
    // and being opened.
    const std::string vanished = (dir / "gone.jpg").string();
    const std::string empty = (dir / "empty.png").string();
    engine::Files::WriteAtomic(empty, "");

    for (const char* button : {"GalleryButton", "CameraButton"}) {
        // The last entry is a directory, a path that exists but cannot be read as a picture.
        for (const std::string& bad : {truncated, text, huge, vanished, empty, dir.string()}) {
            SCOPED_TRACE(std::string(button) + " " + bad);
            // The log is emptied for each picture; otherwise the toast line of the previous round
            // would satisfy the check below.
            engine::Debug::Clear();
            PickVia(button, bad);
            EXPECT_TRUE(engine::Debug::Contains("Couldn't load texture from " + bad));
            EXPECT_TRUE(engine::Debug::Contains(std::string("Toast: ") +
                                                CamCap::kCannotOpenMessage))
                << "the player is told";
            EXPECT_TRUE(Selecting());
            EXPECT_FALSE(cap->AdjustCanvas->gameObject().activeSelf());
            EXPECT_FALSE(cap->rawImageDisplay->texture);
        }
    }
    EXPECT_TRUE(Captures().empty());
    EXPECT_TRUE(Data().AllPlayers.empty());
    // Not even an empty save file may appear, since no character was added.
    EXPECT_FALSE(engine::Files::Exists(shell::GameSettings::SAVE_DATA_FILE_PATH));
}

TEST_F(CamCapTest, ABigPhotoIsScaledDownToTheScreensLimit) {
    // 6000 x 4000 = 24 megapixels, a phone camera's photo: loaded, longer side limited.
    const std::string big = Photo("big.png", 6000, 4000, engine::Color(0.2f, 0.6f, 0.9f));
    PickVia("GalleryButton", big);
    ASSERT_TRUE(Framing());
    ASSERT_TRUE(cap->rawImageDisplay->texture);
    EXPECT_EQ(cap->rawImageDisplay->texture->width(), CamCap::kPhotoMaxSize);
    // 6000 x 4000 is 3:2, so with the longer side cut to the limit the shorter one is two thirds
    // of it.
    EXPECT_EQ(cap->rawImageDisplay->texture->height(), CamCap::kPhotoMaxSize * 2 / 3);
}

TEST_F(CamCapTest, ConfirmingSavesATransparentFaceAddsTheCharacterAndOpensTheMenu) {
    PickVia("GalleryButton", Photo("photo.png", 800, 600, engine::Color::green()));
    ASSERT_TRUE(Framing());
    Frames(1);
    auto* confirm = eng->Find("TakePhoto_Clicked");
    ASSERT_NE(confirm, nullptr);
    confirm->GetComponent<engine::Button>()->Press();
    // No frame runs between the two presses, so the second one arrives while the creation scene is
    // still loaded. The single capture and single saved character below show that it was ignored.
    confirm->GetComponent<engine::Button>()->Press();  // a second press adds nothing
    auto captures = Captures();
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_TRUE(std::regex_search(
        captures[0], std::regex(R"(/capture_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d-\d{3}\.png$)")));
    // The captured area is a square as wide as the 540-pixel screen. On a height of 960 a centred
    // square leaves (960 - 540) / 2 = 210 above and below it.
    EXPECT_TRUE(engine::Debug::Contains("startxy: 0:210 width/height: 540:540"));

    auto face = engine::Bitmap::Load(captures[0]);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->width, 500);
    EXPECT_EQ(face->height, 500);
    // The points lie three pixels in from each corner of the 500 x 500 face (499 - 3 = 496), well
    // outside the oval, so they must be transparent while the centre is opaque.
    for (auto [x, y] : {std::pair{3, 3}, {496, 3}, {3, 496}, {496, 496}})
        EXPECT_LT(face->GetPixel(x, y).a, 0.01f) << "corner " << x << "," << y;
    EXPECT_GT(face->GetPixel(250, 250).a, 0.99f);
    // Only the photo reaches the image: no outline, text or button colours anywhere.
    int opaque = 0;
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 500; ++x) {
            // The source photo is plain green, so any opaque pixel with little green, or with
            // noticeable red or blue, must have come from something else drawn on the screen.
            engine::Color c = face->GetPixel(x, y);
            if (c.a < 0.9f) continue;  // the oval's antialiased rim
            ++opaque;
            ASSERT_GT(c.g, 0.5f) << x << "," << y;
            ASSERT_LT(c.r + c.b, 0.3f) << x << "," << y;
        }
    // An oval touching all four sides would cover about 78% of the square (pi / 4), so more than
    // half is a bound a correct cut-out meets and a shrunken one misses. It also keeps the colour
    // loop from passing on an empty picture.
    EXPECT_GT(opaque, 500 * 500 / 2) << "the oval holds most of the square";

    // Read back from disk rather than from Data(), so this proves the character was written and
    // not just added in memory.
    auto saved = characters::SaveData::ReadFromFile(shell::GameSettings::SAVE_DATA_FILE_PATH);
    ASSERT_EQ(saved.AllPlayers.size(), 1u);
    EXPECT_EQ(saved.AllPlayers[0].ImageFilePath, captures[0]);
    EXPECT_EQ(saved.DefaultCharacterId, "") << "a new character is not the default";

    // The change to the players scene shows only after frames have run, which is why the files are
    // checked first.
    Frames(2);
    EXPECT_EQ(eng->activeSceneName(), characters::kPlayersScene);
    auto* menu = eng->FindObjectOfType<characters::PlayerMenuController>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->PlayerItems.size(), 1u);
}

TEST_F(CamCapTest, WithoutAFileChooserTheAppListsThePicturesFolder) {
    const fs::path pics = engine::Application::picturesPath();
    fs::create_directories(pics);
    for (const char* n : {"a.png", "b.png", "c.png"})
        ASSERT_TRUE(engine::Bitmap(40, 20, engine::Color::red()).SavePng((pics / n).string()));
    engine::GalleryPicker::Get().SetChooserProgram("");
    auto* list = cap->GalleryList.get();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->gameObject().activeSelf());

    cap->GalleryButton->Press();
    Frames(1);
    ASSERT_TRUE(list->gameObject().activeSelf());
    EXPECT_EQ(list->ListContent->transform().childCount(), 3);
    EXPECT_FALSE(list->EmptyText->gameObject().activeSelf());
    // Cancelling the list must hide it and leave the first panel in place, and the gallery must
    // open again on the next press.
    eng->Find("GalleryCancel")->GetComponent<engine::Button>()->Press();
    Frames(2);
    EXPECT_FALSE(list->gameObject().activeSelf());
    EXPECT_TRUE(Selecting());

    cap->GalleryButton->Press();
    Frames(2);
    // The rows are numbered from 0 in name order, so GalleryItem1 is b.png, as the logged path
    // confirms.
    auto* row = eng->Find("GalleryItem1");
    ASSERT_NE(row, nullptr);
    row->GetComponent<engine::Button>()->Press();
    Frames(2);
    EXPECT_TRUE(engine::Debug::Contains("Image path: " + (pics / "b.png").string()));
    ASSERT_TRUE(Framing());
    // The pictures are 40 x 20, hence an aspect of 2.
    EXPECT_FLOAT_EQ(cap->imageFitter->aspectRatio, 2.0f);

    // Leaving the scene with the list open frees the gallery for the next screen.
    cap->BackToSelect();
    cap->GalleryButton->Press();
    Frames(1);
    // Busy means a pick is still waiting for its answer. Loading another scene has to end that
    // wait.
    EXPECT_TRUE(engine::GalleryPicker::Get().busy());
    Load(characters::kPlayersScene);
    Frames(1);
    EXPECT_FALSE(engine::GalleryPicker::Get().busy());
}

TEST_F(CamCapTest, NoCameraReportsNoneWithALogLine) {
    engine::CameraDevices::ClearSynthetic();
    // On a machine with a real camera the press would not take the path tested here, so the test
    // is skipped.
    if (!engine::CameraDevices::List().empty()) GTEST_SKIP() << "this machine has a webcam";
    cap->CameraButton->Press();
    Frames(2);
    EXPECT_TRUE(engine::Debug::Contains("No camera available"));
    EXPECT_TRUE(engine::Debug::Contains("Image path: "));
    EXPECT_TRUE(Selecting());
    // Unlike a cancelled pick, a missing camera is reported to the player.
    shell::Toast* toast = shell::Toast::Find();
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->shown());
    EXPECT_EQ(toast->message(), CamCap::kNoCameraMessage);
}

// A save that cannot reach the disk: the screen stays with a message, the earlier characters
// and their file are kept, and the new face leaves no file behind. Once the fault is gone the
// same press saves.
TEST_F(CamCapTest, AFailedSaveStaysOnTheFramingScreenTellsThePlayerAndLeavesNoOrphan) {
    using Step = engine::Files::WriteStep;
    // One way for the save to fail. A case either has a directory in the save file's place or
    // injects a fault at one write step; failedStep is read only when inject is true.
    struct Case {
        const char* what;
        bool saveFileIsADirectory;
        Step failedStep;  // of the save file's write (the face's write comes first)
        bool inject;
    };
    const Case cases[] = {
        {"the save file replaced by a directory", true, Step::Open, false},
        {"the disk full mid-write", false, Step::Write, true},
        {"a read-only folder", false, Step::Open, true},
        {"a failed rename", false, Step::Rename, true},
    };
    // Named with the capture_ prefix so that Captures() lists it, which lets the test see that an
    // earlier face survives a failed save.
    const std::string earlier = Face("capture_earlier.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string savePath = shell::GameSettings::SAVE_DATA_FILE_PATH;
        // Each round starts from the same state: one earlier character, in memory and on disk.
        // remove_all also copes with a directory left at this path.
        fs::remove_all(savePath);
        Data() = characters::SaveData();
        const std::string kept = Data().AddPlayer(earlier, false, "");
        ASSERT_TRUE(characters::DataService::Instance().WriteSaveData(savePath));
        const std::string fileBefore = *engine::Files::ReadAll(savePath);
        if (c.saveFileIsADirectory) {
            fs::remove(savePath);
            // The entry inside keeps the directory from being empty, so a plain remove could not
            // clear it out of the way.
            fs::create_directories(fs::path(savePath) / "inside");
        }
        // Counts the files opened for writing in this round; it is declared inside the loop so
        // that it starts at 0 for every case.
        int opens = 0;
        if (c.inject)
            engine::Files::SetWriteFaultForTesting([&opens, &c](Step s) {
                // The count goes up before it is tested, so for Step::Open the second open itself
                // fails. For Step::Write or Step::Rename the first file passes through all its
                // steps with opens at 1, and the step fails once opens is 2.
                if (s == Step::Open) ++opens;
                return opens >= 2 && s == c.failedStep;
            });
        // A round that succeeds ends on the players scene, so the next one has to load the
        // creation scene and find its CamCap again.
        Load(characters::kCreateCharacterScene);
        cap = eng->FindObjectOfType<CamCap>();
        PickVia("GalleryButton", Photo("photo.png", 400, 300, engine::Color::green()));
        ASSERT_TRUE(Framing());
        engine::Debug::Clear();
        eng->Find("TakePhoto_Clicked")->GetComponent<engine::Button>()->Press();
        Frames(2);

        EXPECT_EQ(eng->activeSceneName(), characters::kCreateCharacterScene);
        EXPECT_TRUE(Framing()) << "the player stays with the framed photo";
        shell::Toast* toast = shell::Toast::Find();
        ASSERT_NE(toast, nullptr);
        EXPECT_TRUE(toast->shown());
        EXPECT_EQ(toast->message(), CamCap::kNotSavedMessage);
        ASSERT_EQ(Data().AllPlayers.size(), 1u);
        EXPECT_EQ(Data().AllPlayers[0].PlayerId, kept);
        // The face had been written before the save file failed, so a list holding only the
        // earlier capture means the new one was deleted again.
        EXPECT_EQ(Captures(), std::vector<std::string>{earlier}) << "no orphaned face";
        // In the directory case there is no file to compare with.
        if (!c.saveFileIsADirectory) {
            EXPECT_EQ(*engine::Files::ReadAll(savePath), fileBefore);
        }

        // The fault mended, the same screen saves.
        engine::Files::SetWriteFaultForTesting({});
        // The directory has to go as well, since clearing the injected fault does not remove it.
        if (c.saveFileIsADirectory) fs::remove_all(savePath);
        // No photo is picked again: the press uses the one still framed, so the failed attempt
        // must have left the screen ready for another try.
        eng->Find("TakePhoto_Clicked")->GetComponent<engine::Button>()->Press();
        Frames(2);
        EXPECT_EQ(eng->activeSceneName(), characters::kPlayersScene);
        auto saved = characters::SaveData::ReadFromFile(savePath);
        ASSERT_EQ(saved.AllPlayers.size(), 2u);
        EXPECT_EQ(Captures().size(), 2u);
        // Removes the face this round saved, so that the next round again starts with only the
        // earlier capture on disk.
        for (const std::string& f : Captures())
            if (f != earlier) fs::remove(f);
    }
}

}  // namespace

// ------------------------------------------------------------------ framing the face by itself

namespace {

// Adds what the face search tests need: the photo's rectangle, a wait for the search and a
// portrait to search in.
class CamCapFaceTest : public CamCapTest {
  protected:
    // Hides the base class's Photo(name, w, h, c), so inside these tests Photo() means the picture
    // on the screen, not a new file.
    engine::RectTransform& Photo() { return cap->rawImageDisplay->rectTransform(); }
    // Runs frames until the face search (on a worker) has finished and had its say.
    void SettleSearch() {
        // Frames have to run during the wait so the screen can take up the worker's result. The
        // limit is 2000 rounds with a 5 ms sleep, at least 10 seconds, after which the check below
        // fails instead of hanging.
        for (int i = 0; i < 2000 && cap->faceSearchPending(); ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_FALSE(cap->faceSearchPending());
    }
    const std::string astronaut = mugloo_test::TestPhoto("astronaut.png");
};

TEST_F(CamCapFaceTest, ThePhotoShowsCentredAndThenTheFaceFillsTheOval) {
    ASSERT_TRUE(engine::Files::Exists(astronaut)) << "run tools/test-photos.sh";
    ASSERT_TRUE(cap->ShowPhoto(astronaut, CamCap::kPhotoMaxSize));
    // Checked before any frame runs, so the photo must be in place without waiting for the search.
    EXPECT_EQ(Photo().anchoredPosition, engine::Vec2{}) << "shown at once, centred";
    SettleSearch();
    ASSERT_TRUE(engine::Debug::Contains("Face found: framed it"));

    // Where the middle of her face (read off the photo) lands in the frame.
    const float frame = cap->imageParent->rect().width;
    // Read after the search, so size and position already include the scaling and shift it
    // applied.
    const float w = Photo().sizeDelta.x, h = Photo().sizeDelta.y;
    EXPECT_NEAR(h, w, 1.0f) << "the photo keeps its square shape";
    // Her face is at about pixel (222, 128) of 512 x 512. From the centre that is 222/512 - 0.5 =
    // -0.066 of the width and 0.5 - 128/512 = 0.25 of the height. The y term is reversed because
    // picture rows count downwards while the position grows upwards. Adding the photo's own offset
    // gives the face's place in the frame, where 0,0 is the middle of the oval.
    const engine::Vec2 face{(222.0f / 512 - 0.5f) * w + Photo().anchoredPosition.x,
                            (0.5f - 128.0f / 512) * h + Photo().anchoredPosition.y};
    // The radii are fractions of the frame's width, for both directions, so twice the radius times
    // the frame gives the oval's full size.
    const float ovalW = 2 * CamCap::kOvalRadiusX * frame, ovalH = 2 * CamCap::kOvalRadiusY * frame;
    EXPECT_LT(std::fabs(face.x), 0.1f * ovalW) << face.x;
    EXPECT_LT(std::fabs(face.y), 0.1f * ovalH) << face.y;
    // Her face (about 90 px of 512 across) takes about half the oval's width: neither lost
    // in the photo nor cut by the oval.
    const float faceWidth = 90.0f / 512 * w;
    EXPECT_GT(faceWidth, 0.35f * ovalW);
    EXPECT_LT(faceWidth, 0.8f * ovalW);
    EXPECT_EQ(Photo().transform().localEulerAngles(), (engine::Vec3{0, 0, 0}));
}

TEST_F(CamCapFaceTest, HandsOnThePhotoOrTheSettingOffOrNoFaceKeepItWhereItIs) {
    ASSERT_TRUE(engine::Files::Exists(astronaut)) << "run tools/test-photos.sh";
    // The player drags the photo before the search is done: the search keeps out.
    ASSERT_TRUE(cap->ShowPhoto(astronaut, CamCap::kPhotoMaxSize));
    // Set before any frame has run, so the move is in place before the search result can be
    // applied.
    Photo().anchoredPosition = {30, -20};
    SettleSearch();
    EXPECT_EQ(Photo().anchoredPosition, (engine::Vec2{30, -20}));
    EXPECT_FALSE(engine::Debug::Contains("Face found"));

    // The toggle (on the first panel) turns the search off, stored, and says so.
    cap->BackToSelect();
    ASSERT_TRUE(cap->AutoFrameButton && cap->AutoFrameLabel);
    EXPECT_EQ(cap->AutoFrameLabel->text, "Find the face: on");
    cap->AutoFrameButton->Press();
    EXPECT_EQ(cap->AutoFrameLabel->text, "Find the face: off");
    // The fallback is 1, so a key that was never stored would fail here; the check after switching
    // back on uses 0 for the same reason.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(CamCap::kAutoFrameKey, 1), 0);
    ASSERT_TRUE(cap->ShowPhoto(astronaut, CamCap::kPhotoMaxSize));
    SettleSearch();
    EXPECT_EQ(Photo().anchoredPosition, engine::Vec2{});
    // The log has not been cleared since the test began, so this covers the dragged photo as well
    // as the one shown with the search off.
    EXPECT_FALSE(engine::Debug::Contains("Face found"));
    cap->BackToSelect();
    cap->AutoFrameButton->Press();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(CamCap::kAutoFrameKey, 0), 1);
    engine::Debug::Clear();

    // A cat: today's centred placement, and nothing said.
    ASSERT_TRUE(cap->ShowPhoto(mugloo_test::TestPhoto("chelsea.png"), CamCap::kPhotoMaxSize));
    // Taken before the search ends, because a framing would change the size as well as the
    // position.
    const engine::Vec2 size = Photo().sizeDelta;
    SettleSearch();
    EXPECT_EQ(Photo().anchoredPosition, engine::Vec2{});
    EXPECT_EQ(Photo().sizeDelta, size);
    EXPECT_FALSE(engine::Debug::Contains("Face found"));
}

}  // namespace
