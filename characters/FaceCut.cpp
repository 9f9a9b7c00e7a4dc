#include "characters/FaceCut.h"

#include <cmath>

#include "engine/Debug.h"
#include "engine/Screen.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

namespace characters {

PixelRect FaceCut::CreationRect(int w, int h) {
    // (A screen wider than tall, as a desktop window can be, cuts the full-height square.)
    if (w > h) return {w / 2 - h / 2, 0, h, h};
    return {0, h / 2 - w / 2, w, w};
}

bool FaceCut::TakeTransparentScreenshot(engine::Camera& cam, int startx, int starty, int width,
                                        int height, const std::string& savePath) {
    engine::Debug::Log("startxy: " + std::to_string(startx) + ":" + std::to_string(starty) +
                       " width/height: " + std::to_string(width) + ":" + std::to_string(height));
    engine::Renderer* renderer = engine::Renderer::Current();
    if (!renderer || width <= 0 || height <= 0) {
        engine::Debug::Log("Couldn't cut the face: nothing to render with");
        return false;
    }
    const auto oldTarget = cam.targetTexture;
    const auto oldClear = cam.clearFlags;
    // Only what this camera draws reaches the target; whatever it leaves uncovered keeps the
    // background colour, whose zero alpha makes the outside of the face transparent.
    auto target = engine::RenderTexture::Create(std::max(1, engine::Screen::width()),
                                                std::max(1, engine::Screen::height()));
    cam.targetTexture = target;
    cam.clearFlags = engine::Camera::ClearFlags::SolidColor;
    renderer->RenderCamera(cam, target.get());
    engine::Bitmap cut =
        target->ReadPixels({static_cast<float>(startx), static_cast<float>(starty),
                            static_cast<float>(width), static_cast<float>(height)});
    cam.clearFlags = oldClear;
    cam.targetTexture = oldTarget;
    if (cut.empty()) {
        engine::Debug::Log("Couldn't cut the face: the rendered picture is empty");
        return false;
    }
    engine::Bitmap face = cut.Resized(kFaceSize, kFaceSize);
    return face.SavePng(savePath);
}

}  // namespace characters
