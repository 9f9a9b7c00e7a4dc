#pragma once
// Where the face is cut from the rendered screen, as pure arithmetic on screen sizes, and
// the cut itself: render a camera once into an off-screen target, read a pixel rectangle,
// stretch it to 500 x 500 and write it as a PNG.
#include <string>

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace characters {

/// A rectangle of screen pixels measured from the bottom-left corner.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

class FaceCut {
  public:
    /// Side of the face image in pixels.
    static constexpr int kFaceSize = 500;

    /// The creation screen's cut: the full-width square centred vertically, with integer
    /// halves (1080 x 1920 gives (0, 420, 1080, 1080)); on a screen wider than tall, the
    /// full-height square centred across (1920 x 1080 gives (420, 0, 1080, 1080)).
    static PixelRect CreationRect(int screenWidth, int screenHeight);

    /// Renders `cam` once into a screen-sized target, clearing with its background colour,
    /// reads (startx, starty, width, height), scales it to 500 x 500 and writes a PNG to
    /// `savePath` atomically. The camera's clear mode and target are restored. False (with a
    /// log line) when nothing could be rendered or written.
    static bool TakeTransparentScreenshot(engine::Camera& cam, int startx, int starty, int width,
                                          int height, const std::string& savePath);
};

}  // namespace characters
