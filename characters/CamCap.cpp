/*
 * Takes a photo from its source to a saved character. A path from the camera or gallery callback
 * goes to ShowPhoto, which loads it, centres it over the frame and, if the preference is on,
 * starts a face search. Update polls that search and reframes the photo once, provided its
 * placement is still the one ShowPhoto recorded. TakePhoto_Clicked then cuts the image, adds the
 * record and writes the save file, in that order, before changing scene. The search, the photo
 * size and the recorded placement belong together and are replaced together.
 */
#include "characters/CamCap.h"

#include <algorithm>

#include "characters/DataService.h"
#include "characters/FaceCut.h"
#include "characters/GalleryListPanel.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Screen.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/services/CameraPicker.h"
#include "engine/services/GalleryPicker.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/vision/FaceDetector.h"
#include "shell/GameSettings.h"
#include "shell/Toast.h"

namespace characters {
namespace {
void SetShown(engine::Component* c, bool shown) {
    // A null component is skipped, so a scene may leave out a widget. The whole game object is
    // switched, which takes children such as a button's caption with it.
    if (c) c->gameObject().SetActive(shown);
}
}  // namespace

CamCap::CamCap() = default;
CamCap::~CamCap() = default;

bool CamCap::AutoFrameEnabled() {
    return engine::PlayerPrefs::GetInt(kAutoFrameKey, 1) != 0;
}

void CamCap::ToggleAutoFrame() {
    engine::PlayerPrefs::SetInt(kAutoFrameKey, AutoFrameEnabled() ? 0 : 1);
    engine::PlayerPrefs::Save();
    // The label reads the preference back, so it has to follow SetInt.
    ShowAutoFrameLabel();
}

void CamCap::ShowAutoFrameLabel() {
    if (AutoFrameLabel)
        AutoFrameLabel->text = AutoFrameEnabled() ? "Find the face: on" : "Find the face: off";
}

// Example: a 1000 x 2000 photo, a 200 x 200 face box at (500, 500) and a frame of 1080. The oval
// is 1036.8 high, so the photo becomes 2592 wide and 5184 high, which shows the face 518.4 high.
// The face centre lies 259.2 right of and 1036.8 above the photo's centre, so the photo goes to
// about (-259.2, -1078.3).
CamCap::Placement CamCap::FacePlacement(engine::Rect face, int photoW, int photoH, float frame) {
    Placement p;
    // These values are divisors or scales below. The default Placement has width 0, which Update
    // reads as "leave the photo where it is".
    if (photoW <= 0 || photoH <= 0 || face.width <= 0 || face.height <= 0 || frame <= 0) return p;
    const float ovalHeight = 2 * kOvalRadiusY * frame;
    // The box runs from the brows to the chin: at half the oval the forehead and hair fit
    // above it, and sitting 4 % low keeps the chin inside.
    constexpr float kFaceShare = 0.5f, kDrop = 0.04f;
    p.width = kFaceShare * ovalHeight * static_cast<float>(photoW) / face.height;
    const float height = p.width * static_cast<float>(photoH) / static_cast<float>(photoW);
    // Offsets of the face centre from the photo's centre, in displayed units. Photo rows count
    // downwards while the canvas y points up, hence the swapped subtraction for cy.
    const float cx = ((face.x + face.width / 2) / photoW - 0.5f) * p.width;
    const float cy = (0.5f - (face.y + face.height / 2) / photoH) * height;
    p.position = {-cx, -kDrop * ovalHeight - cy};
    return p;
}

void CamCap::Update() {
    if (!m_faceSearch || !m_faceSearch->done()) return;
    const std::optional<engine::FaceBox> face = m_faceSearch->result();
    // The result is already copied out. Dropping the search before the early returns makes it
    // apply at most once and ends faceSearchPending.
    m_faceSearch.reset();
    if (!face || !rawImageDisplay) return;
    engine::RectTransform& rt = rawImageDisplay->rectTransform();
    engine::Transform& t = rt.transform();
    // Exact comparison works because the start values were read back from this same transform; a
    // drag, zoom or turn changes at least one of them.
    if (rt.anchoredPosition != m_startPosition || rt.sizeDelta != m_startSize ||
        t.localScale() != m_startScale || t.localEulerAngles() != m_startAngles)
        return;  // the player is framing it already
    const float frameWidth = imageParent ? imageParent->rect().width : rt.rect().width;
    const Placement p = FacePlacement(face->rect, m_searchPhotoW, m_searchPhotoH, frameWidth);
    if (p.width <= 0) return;
    // The scale still equals the recorded start scale of 1 here, so sizeDelta is the displayed
    // size.
    rt.sizeDelta = {p.width, p.width * m_searchPhotoH / m_searchPhotoW};
    rt.anchoredPosition = p.position;
    engine::Debug::Log("Face found: framed it");
}

void CamCap::Start() {
    if (engine::GameObject* hub = engine::GameObject::Find("GameSettings"))
        gameSettings = hub->GetComponent<shell::GameSettings>();
    ShowPanels(true, false);
    HideOrShowCreateButtons();
    ShowAutoFrameLabel();
    if (GalleryList) {
        // The chooser stays with the picker service and may be called after this panel is gone, so
        // it holds a Ref it can test, not a plain pointer. In that case it answers with no file,
        // and the pick still ends.
        engine::Ref<GalleryListPanel> list(GalleryList.get());
        engine::GalleryPicker::Get().SetInAppChooser(
            [list](const std::vector<std::string>& files, engine::GalleryPicker::Callback done) {
                if (list)
                    list->Show(files, std::move(done));
                else if (done)
                    done(std::nullopt);
            });
    }
}

void CamCap::ShowPanels(bool select, bool adjust) {
    SetShown(SelectCanvas.get(), select);
    SetShown(AdjustCanvas.get(), adjust);
    SetShown(AdjustControls.get(), adjust);
}

void CamCap::HideOrShowCreateButtons() {
    if (static_cast<int>(DataService::Instance().SaveData().AllPlayers.size()) >=
        shell::GameSettings::MaxCustomSprites) {
        // The 5 in this text is a literal: a change to MaxCustomSprites needs a change here too.
        if (InfoText)
            InfoText->text =
                "You have created a maximum of 5 characters, delete some if you'd like to add "
                "more.";
        SetShown(GalleryButton.get(), false);
        SetShown(CameraButton.get(), false);
        SetShown(HomeButton.get(), true);
        SetShown(AutoFrameButton.get(), false);
    } else {
        SetShown(HomeButton.get(), false);
        // Without a face detector (the browser build) there is nothing to switch.
        SetShown(AutoFrameButton.get(), engine::FaceDetector::available());
    }
}

void CamCap::TakePicture(int maxSize) {
    engine::Debug::Log("TakePic maxsize " + std::to_string(maxSize));
    // The answer can come after the screen has closed; the Ref lets the callback notice that
    // before it touches a member.
    engine::Ref<CamCap> self(this);
    auto permission = engine::CameraPicker::Get().TakePicture(
        [self, maxSize](const std::optional<std::string>& path) {
            engine::Debug::Log("Image path: " + path.value_or(""));
            if (!self) return;
            // No path can also mean that the player cancelled, so the toast appears only when the
            // picker reports a missing camera.
            if (!path) {
                if (engine::CameraPicker::Get().lastFoundNoCamera())
                    shell::Toast::Show(kNoCameraMessage);
                return;
            }
            self->ShowPanels(false, true);
            self->ShowPhoto(*path, maxSize);
        },
        maxSize);
    engine::Debug::Log(std::string("Permission result: ") + engine::PermissionName(permission));
}

void CamCap::PickImage(int maxSize) {
    engine::Ref<CamCap> self(this);
    auto permission = engine::GalleryPicker::Get().PickImage(
        [self, maxSize](const std::optional<std::string>& path) {
            engine::Debug::Log("Image path: " + path.value_or(""));
            // A cancelled pick leaves the current panel as it is.
            if (!self || !path) return;
            self->ShowPhoto(*path, maxSize);
        },
        "", "image/*");
    engine::Debug::Log(std::string("Permission result: ") + engine::PermissionName(permission));
}

bool CamCap::ShowPhoto(const std::string& path, int maxSize) {
    // Bitmap::Load applies EXIF orientation and refuses what is not a whole, sane picture.
    auto bitmap = engine::Bitmap::Load(path, maxSize);
    // Nothing of the earlier photo has been replaced at this point, so a failed load only changes
    // the panel and tells the player.
    if (!bitmap || bitmap->empty()) {
        ShowPanels(true, false);
        engine::Debug::Log("Couldn't load texture from " + path);
        shell::Toast::Show(kCannotOpenMessage);
        return false;
    }
    // Read before the bitmap is moved into the texture below.
    const float aspect = static_cast<float>(bitmap->width) / static_cast<float>(bitmap->height);
    ShowPanels(false, true);
    m_faceSearch.reset();  // a search for an earlier photo no longer matters
    std::shared_ptr<const engine::Bitmap> searched;
    if (AutoFrameEnabled()) {
        // The search gets its own copy, since the texture takes over the original pixels.
        searched = std::make_shared<const engine::Bitmap>(*bitmap);
        m_searchPhotoW = bitmap->width;
        m_searchPhotoH = bitmap->height;
    }
    if (rawImageDisplay) {
        rawImageDisplay->texture = engine::Texture::FromBitmap(std::move(*bitmap), path);
        rawImageDisplay->uvRect = {0, 0, 1, 1};
    }
    if (imageFitter) imageFitter->aspectRatio = aspect;
    if (rawImageDisplay) {
        // A new photo starts centred and upright, wide enough to cover the frame; the fitter
        // (width controls height) then gives it its height.
        engine::RectTransform& rt = rawImageDisplay->rectTransform();
        const float frameWidth = imageParent ? imageParent->rect().width : rt.rect().width;
        rt.anchoredPosition = {};
        // With a frame of 1080, an aspect of 1.5 gives 1620 x 1080 and an aspect of 0.75 gives
        // 1080 x 1440: the shorter side always matches the frame.
        rt.sizeDelta.x = frameWidth * std::max(1.0f, aspect);
        rt.sizeDelta.y = rt.sizeDelta.x / aspect;
        engine::Transform& t = rt.transform();
        t.SetLocalScale({1, 1, 1});
        t.SetLocalEulerAngles({0, 0, 0});
        // The photo shows centred at once; the face search places it when it is done.
        if (searched) {
            // Recorded only after position, size, scale and angles are all set, or Update would
            // take this setup for the player's own framing.
            m_startPosition = rt.anchoredPosition;
            m_startSize = rt.sizeDelta;
            m_startScale = t.localScale();
            m_startAngles = t.localEulerAngles();
            m_faceSearch = std::make_unique<engine::FaceSearch>(std::move(searched));
        }
    }
    return true;
}

// A running face search is left alone; ShowPhoto drops it when the next photo loads.
void CamCap::BackToSelect() {
    ShowPanels(true, false);
}

void CamCap::TakePhoto_Clicked() {
    if (m_saving) return;  // a second press before the scene changes adds nothing
    DataService& store = DataService::Instance();
    // The limit is enforced here as well, because Start only hides buttons.
    if (static_cast<int>(store.SaveData().AllPlayers.size()) >=
        shell::GameSettings::MaxCustomSprites) {
        engine::Debug::Log("Character limit reached; nothing saved");
        return;
    }
    // Start may have found no hub, so it is looked up once more before giving up.
    if (!gameSettings) gameSettings = shell::GameSettings::Find();
    if (!gameSettings) {
        engine::Debug::Log("No settings hub; the face cannot be saved");
        return;
    }
    // The same path names the image file and goes into the record, so it is fetched once and
    // reused.
    const std::string savePath = gameSettings->GetImagePathName();
    if (!engine::Files::IsDirectory(shell::GameSettings::SAVE_DATA_PATH))
        engine::Files::CreateDirectories(shell::GameSettings::SAVE_DATA_PATH);
    engine::Camera* cam = engine::Camera::main();
    const PixelRect r = FaceCut::CreationRect(engine::Screen::width(), engine::Screen::height());
    // The image is written before the record exists, so a failed cut leaves no character pointing
    // to a missing face.
    if (!cam || !TakeTransparentScreenshot(*cam, r.x, r.y, r.width, r.height, savePath)) {
        // Without a face image there is no character to add.
        engine::Debug::Log("Couldn't save the face to " + savePath);
        shell::Toast::Show(kNotSavedMessage);
        return;
    }
    // The id is kept because undoing a failed write needs it.
    const std::string id = store.SaveData().AddPlayer(savePath, false, "");
    if (!store.WriteSaveData(shell::GameSettings::SAVE_DATA_FILE_PATH)) {
        // The file still lists the characters it had: take the new one back out of the record
        // and delete its face, so neither outlives this screen. The player can try again.
        store.SaveData().RemovePlayer(id);
        shell::Toast::Show(kNotSavedMessage);
        return;
    }
    // Set only after both writes succeed, so a failed attempt can be repeated.
    m_saving = true;
    engine::SceneManager::LoadScene("PlayersScene");
}

void CamCap::CloseButtonClicked() {
    engine::SceneManager::LoadScene("HomeScene");
}

bool CamCap::TakeTransparentScreenshot(engine::Camera& cam, int startx, int starty, int width,
                                       int height, const std::string& savePath) {
    return FaceCut::TakeTransparentScreenshot(cam, startx, starty, width, height, savePath);
}

std::shared_ptr<engine::Texture> CamCap::Resize(const engine::Texture& texture, int targetX,
                                                int targetY) {
    // Null also comes back for a target side below 1, so callers must check the result.
    if (texture.pixels().empty() || targetX < 1 || targetY < 1) return nullptr;
    return engine::Texture::FromBitmap(texture.pixels().Resized(targetX, targetY));
}

}  // namespace characters
