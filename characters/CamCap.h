#pragma once
// The character creation screen: take a photo or pick one from the gallery, frame it (see
// PanZoom), and on confirmation cut the framed square out of what the main camera renders as
// a 500 x 500 face image, add a character for it and open the character menu.
//
// Panels: SelectCanvas (camera, gallery, close and, at the limit, home buttons) and
// AdjustCanvas (the photo inside the face frame, drawn by the main camera). The framing
// panel's controls sit on AdjustControls, a screen overlay the main camera never draws, so
// they never reach the face image.
#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Screen.h"

namespace engine {
class AspectRatioFitter;
class Button;
class Camera;
class Canvas;
class RawImage;
class RectTransform;
class Text;
class Texture;
class FaceSearch;
}  // namespace engine
namespace shell {
class GameSettings;
}

namespace characters {

class GalleryListPanel;

class CamCap : public engine::Component {
  public:
    /// Longest side, in pixels, of photos taken or picked on this screen.
    static constexpr int kPhotoMaxSize = 1440;
    /// What the player is told (a toast) when a picture cannot be opened, when there is no
    /// camera, and when the face or the save file cannot be written.
    static constexpr const char* kCannotOpenMessage =
        "Couldn't open that picture. Please pick another one.";
    static constexpr const char* kNoCameraMessage = "No camera found. Pick a picture instead.";
    static constexpr const char* kNotSavedMessage =
        "Couldn't save your character: the data folder is full or read-only.";

    engine::Ref<engine::Canvas> SelectCanvas;
    engine::Ref<engine::Canvas> AdjustCanvas;
    /// The framing panel's overlay controls (shown and hidden with AdjustCanvas).
    engine::Ref<engine::Canvas> AdjustControls;
    /// The frame (not used by this component's code).
    engine::Ref<engine::RectTransform> imageParent;
    engine::Ref<engine::RawImage> rawImageDisplay;
    engine::Ref<engine::AspectRatioFitter> imageFitter;
    engine::Ref<engine::Text> InfoText;
    engine::Ref<engine::Button> GalleryButton;
    engine::Ref<engine::Button> CameraButton;
    engine::Ref<engine::Button> HomeButton;
    /// The app's own picture list, offered when the desktop has no file chooser.
    engine::Ref<GalleryListPanel> GalleryList;
    /// The settings hub, found at start.
    engine::Ref<shell::GameSettings> gameSettings;
    /// Turns the face search on and off; its label says which.
    engine::Ref<engine::Button> AutoFrameButton;
    engine::Ref<engine::Text> AutoFrameLabel;

    /// Preference: 1 (the default) frames the face of a new photo by itself, 0 leaves it centred.
    static constexpr const char* kAutoFrameKey = "AutoFrameFace";
    static bool AutoFrameEnabled();
    /// The toggle: flips the preference and its label.
    void ToggleAutoFrame();

    /// Where a photo of photoW x photoH goes so that `face` (its pixels) fills the oval of a
    /// frame `frame` units wide, as one frames a head by hand: the face box a little over half
    /// the oval's height, a little below its centre, so hair and chin fit too.
    struct Placement {
        float width = 0;         ///< the photo's displayed width (its height follows the aspect)
        engine::Vec2 position;   ///< the photo's centre from the frame's centre (y up)
    };
    static Placement FacePlacement(engine::Rect face, int photoW, int photoH, float frame);
    /// The oval of the face shape as a fraction of the frame: half-width and half-height.
    static constexpr float kOvalRadiusX = 0.44f, kOvalRadiusY = 0.48f;

    CamCap();
    ~CamCap() override;

    void Start() override;
    /// Applies a finished face search to the photo, unless the player has moved it since.
    void Update() override;
    /// True while the face search for the shown photo runs (or waits for the next frame).
    bool faceSearchPending() const { return m_faceSearch != nullptr; }

    /// Camera button: asks the camera for a photo of at most `maxSize` pixels.
    void TakePicture(int maxSize);
    /// Gallery button: asks the gallery for an image, loaded at most `maxSize` pixels.
    void PickImage(int maxSize);
    /// Confirm button: cuts the face, saves it, adds the character, opens "PlayersScene". If
    /// the face or the save file cannot be written, the screen stays, the new face file is
    /// removed, the record is as before and the player is told (kNotSavedMessage).
    void TakePhoto_Clicked();
    /// Close button: back to "HomeScene".
    void CloseButtonClicked();
    /// Framing panel's back button: the first panel again, nothing saved.
    void BackToSelect();
    /// At 5 or more characters: the limit message and only the home button.
    void HideOrShowCreateButtons();

    /// The cut (see FaceCut::TakeTransparentScreenshot).
    static bool TakeTransparentScreenshot(engine::Camera& cam, int startx, int starty, int width,
                                          int height, const std::string& savePath);
    /// `texture`'s pixels stretched to targetX x targetY (null for an empty texture).
    static std::shared_ptr<engine::Texture> Resize(const engine::Texture& texture, int targetX,
                                                   int targetY);

    /// Loads `path` into the display (longer side at most maxSize) and shows the framing
    /// panel; on failure logs "Couldn't load texture from " + path and shows the first panel.
    bool ShowPhoto(const std::string& path, int maxSize);

  private:
    void ShowPanels(bool select, bool adjust);
    void ShowAutoFrameLabel();
    bool m_saving = false;
    std::unique_ptr<engine::FaceSearch> m_faceSearch;
    int m_searchPhotoW = 0, m_searchPhotoH = 0;
    // The placement the photo had when the search began; a different one means hands on it.
    engine::Vec2 m_startPosition, m_startSize;
    engine::Vec3 m_startScale, m_startAngles;
};

}  // namespace characters
