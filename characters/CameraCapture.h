#pragma once
// The live camera screen: shows a camera's running picture inside the frame, switches
// between the cameras and saves the framed area as a 500 x 500 face image in the persistent
// data directory's "Players" folder. It adds no character.
#include <memory>
#include <string>

#include "characters/FaceCut.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Screen.h"
#include "engine/services/CameraSource.h"

namespace engine {
class AspectRatioFitter;
class Camera;
class CameraTexture;
class RawImage;
class RectTransform;
class Texture;
}  // namespace engine

namespace characters {

class CameraCapture : public engine::Component {
  public:
    engine::Ref<engine::RawImage> rawImageDisplay;
    engine::Ref<engine::AspectRatioFitter> imageFitter;
    /// The frame whose area is saved.
    engine::Ref<engine::RectTransform> imageParent;
    /// The camera in use (empty name: none yet).
    engine::CameraDeviceInfo device;
    int currentCameraIndex = 0;
    int numberDevices = 0;
    /// Texture coordinates for an upright picture, and for one that arrives upside down.
    engine::Rect defaultRect{0, 0, 1, 1};
    engine::Rect fixedRect{0, 1, 1, -1};
    /// Display scale for a rear camera, and the mirror for a front camera.
    engine::Vec3 defaultScale{1, 1, 1};
    engine::Vec3 fixedScale{-1, 1, 1};
    std::shared_ptr<engine::CameraTexture> camTexture;
    float videoRatio = 0;
    /// The display's rotation in degrees (only z changes).
    engine::Vec3 rotationVector{0, 0, 0};

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// (Re)starts the camera at currentCameraIndex.
    void startStopCamera_Clicked();
    /// Switches to the next camera (after the last: the first).
    void swapCamera_Clicked();
    /// Saves the framed area to Players/capture_<time>.png; the path, or "" on failure.
    std::string takePhoto_Clicked();

    /// The screen rectangle covered by `transform` through `cam` (corner 0 to corner 2), with
    /// `cutDecimals` dropping the fractions.
    static engine::Rect RectTransformToScreenSpace(const engine::RectTransform& transform,
                                                   const engine::Camera* cam, bool cutDecimals);

  private:
    void StopCamera();
};

}  // namespace characters
