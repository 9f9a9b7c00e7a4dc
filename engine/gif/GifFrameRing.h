#pragma once
// The most recent frames of a recording: at most `capacity` frames, the oldest dropped first,
// so memory is bounded by capacity x frame size however long the recording runs. Frames can
// be scaled down to a capture width on the way in. Not thread-safe: one thread pushes;
// snapshots share the frames (immutable once stored) with any other thread.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "engine/gif/GifFrame.h"

namespace engine {

class GifFrameRing {
  public:
    /// Keeps at most `capacity` frames (at least 1); frames wider than `captureWidth` pixels
    /// are scaled down to it, keeping the aspect ratio (0 = keep the size).
    explicit GifFrameRing(size_t capacity, int captureWidth = 0);

    /// Stores a copy of an RGBA picture (`stride` bytes per row; 0 = width * 4), scaled to
    /// the capture width. A bad picture (no pixels, null data) is ignored; returns false then.
    bool Push(const uint8_t* rgba, int width, int height, int stride = 0);
    bool Push(const GifFrame& frame) { return Push(frame.rgba.data(), frame.width, frame.height); }

    /// Keeps a frame already at its final size as it is (null is ignored).
    void Store(std::shared_ptr<GifFrame> frame);
    /// The size a width x height picture is stored at for `captureWidth` (see the constructor).
    static std::pair<int, int> CaptureSize(int width, int height, int captureWidth);

    /// Frames kept, oldest first; shared, so later pushes do not change them.
    std::vector<std::shared_ptr<const GifFrame>> Snapshot() const;
    /// Drops every frame.
    void Clear();
    size_t size() const { return m_frames.size(); }
    size_t capacity() const { return m_capacity; }
    /// Changes the limit; the oldest frames beyond it are dropped.
    void SetCapacity(size_t capacity);
    int captureWidth() const { return m_captureWidth; }
    void SetCaptureWidth(int width) { m_captureWidth = width < 0 ? 0 : width; }
    /// Frames pushed since construction or Clear(), kept or not.
    size_t pushed() const { return m_pushed; }

    /// Area-averaging downscale (or plain copy when the size is kept) into `out`.
    static void Scale(const uint8_t* rgba, int width, int height, int stride, int outWidth,
                      int outHeight, GifFrame& out);

  private:
    size_t m_capacity;
    int m_captureWidth;
    size_t m_pushed = 0;
    std::deque<std::shared_ptr<GifFrame>> m_frames;
};

}  // namespace engine
