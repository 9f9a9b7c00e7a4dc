/*
 * Runs a live camera picture and cuts a face image from it. The start and swap handlers open the
 * device at currentCameraIndex, and Update then refreshes the picture each frame and corrects its
 * shape, rotation and mirroring. Starting, swapping and destroying all go through StopCamera
 * first, so this component holds at most one camera texture. takePhoto_Clicked works from what the
 * main camera draws inside the frame, not from the camera texture itself.
 */
#include "characters/CameraCapture.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <iomanip>
#include <sstream>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/services/CameraDevices.h"
#include "engine/services/CameraTexture.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

namespace characters {
namespace {
// "capture_yyyy-MM-dd_HH-mm-ss-fff.png" at the local time now.
std::string CaptureFileName() {
    // One clock reading supplies both the seconds and the milliseconds, so the two parts of the
    // name belong to the same moment.
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    int ms = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000);
    std::tm local{};
    localtime_r(&t, &local);
    std::ostringstream s;
    // setw affects only the next value written, so it must stay right before ms. 7 ms becomes
    // "007", which keeps names from the same second in time order.
    s << "capture_" << std::put_time(&local, "%Y-%m-%d_%H-%M-%S") << '-' << std::setw(3)
      << std::setfill('0') << ms << ".png";
    return s.str();
}
}  // namespace

void CameraCapture::Start() {
    numberDevices = static_cast<int>(engine::CameraDevices::List().size());
    engine::Debug::Log("num device: " + std::to_string(numberDevices));
}

void CameraCapture::StopCamera() {
    if (!camTexture) return;
    // The display is cleared only if it still shows this camera's picture; another texture put
    // there meanwhile stays. The comparison needs camTexture, so it comes before the reset.
    if (rawImageDisplay && rawImageDisplay->texture == camTexture)
        rawImageDisplay->texture = nullptr;
    camTexture->Stop();
    camTexture.reset();
}

void CameraCapture::startStopCamera_Clicked() {
    StopCamera();
    auto devices = engine::CameraDevices::List();
    // The list is read anew on each start and the index checked against it, as a camera may have
    // been unplugged. The old picture is already gone by then, so the display stays empty.
    if (currentCameraIndex < 0 || currentCameraIndex >= static_cast<int>(devices.size())) {
        engine::Debug::Log("No camera available");
        return;
    }
    device = devices[currentCameraIndex];
    camTexture = std::make_shared<engine::CameraTexture>(device.name);
    if (rawImageDisplay) rawImageDisplay->texture = camTexture;
    // If the camera does not start, StopCamera also takes its texture off the display again.
    if (!camTexture->Play()) StopCamera();
}

void CameraCapture::swapCamera_Clicked() {
    StopCamera();
    numberDevices = static_cast<int>(engine::CameraDevices::List().size());
    // With two cameras the index goes 0, 1, 0. With one it stays 0 and that camera restarts; with
    // none the start call below logs it and returns.
    if (currentCameraIndex + 1 < numberDevices) {
        ++currentCameraIndex;
        engine::Debug::Log("current cam " + std::to_string(currentCameraIndex));
    } else {
        currentCameraIndex = 0;
        engine::Debug::Log("current cam 0 " + std::to_string(currentCameraIndex));
    }
    startStopCamera_Clicked();
}

void CameraCapture::Update() {
    if (!camTexture) return;
    camTexture->Refresh();
    // A width under 100 is taken to mean that the real size is not known yet, so no shape or
    // rotation is applied from it.
    if (camTexture->width() < 100) {
        engine::Debug::Log("Still waiting another frame for correct info...");
        return;
    }
    // The reported angle is undone by turning the display the other way: 90 becomes -90.
    rotationVector.z = -static_cast<float>(camTexture->videoRotationAngle());
    videoRatio = static_cast<float>(camTexture->width()) / static_cast<float>(camTexture->height());
    if (imageFitter) imageFitter->aspectRatio = videoRatio;
    if (rawImageDisplay) {
        engine::Transform& t = rawImageDisplay->transform();
        t.SetLocalEulerAngles(rotationVector);
        // fixedRect starts at y = 1 with height -1, so the texture is read from top to bottom,
        // which flips the picture upright.
        rawImageDisplay->uvRect = camTexture->videoVerticallyMirrored() ? fixedRect : defaultRect;
        t.SetLocalScale(device.isFrontFacing ? fixedScale : defaultScale);
    }
}

void CameraCapture::OnDestroy() {
    StopCamera();
}

engine::Rect CameraCapture::RectTransformToScreenSpace(const engine::RectTransform& transform,
                                                       const engine::Camera* /*cam*/,
                                                       bool cutDecimals) {
    // Canvas world space is already the target's pixels (bottom left), whichever camera
    // draws the canvas, so the corners need no conversion through the camera.
    engine::Vec3 c[4];
    transform.GetWorldCorners(c);
    engine::Vec2 a{c[0].x, c[0].y}, b{c[2].x, c[2].y};
    // The corners are cut before subtracting, so the size is the distance between whole pixels:
    // 10.6 to 20.4 becomes 10 to 20, a width of 10, where cutting the difference of 9.8 would give
    // 9.
    if (cutDecimals) {
        a = {std::trunc(a.x), std::trunc(a.y)};
        b = {std::trunc(b.x), std::trunc(b.y)};
    }
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

std::string CameraCapture::takePhoto_Clicked() {
    const std::string folder = engine::Application::persistentDataPath() + "/Players";
    if (!engine::Files::IsDirectory(folder)) engine::Files::CreateDirectories(folder);
    const std::string path = folder + "/" + CaptureFileName();
    engine::Camera* cam = engine::Camera::main();
    if (!cam || !imageParent) {
        engine::Debug::Log("Couldn't save the face: no camera or frame");
        return "";
    }
    // The face is cut where the frame is on the screen, whatever the screen's shape.
    engine::Rect frame = RectTransformToScreenSpace(*imageParent, cam, true);
    // The fractions were already dropped by passing true above, so these casts lose nothing.
    if (!FaceCut::TakeTransparentScreenshot(*cam, static_cast<int>(frame.x),
                                            static_cast<int>(frame.y),
                                            static_cast<int>(frame.width),
                                            static_cast<int>(frame.height), path))
        return "";
    return path;
}

}  // namespace characters
