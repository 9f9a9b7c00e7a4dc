#pragma once
// Reads an animated GIF back (giflib) into whole RGBA frames, as a viewer shows them: each
// frame drawn over the previous according to its disposal, transparent pixels kept.
// An open decoder holds the file's index data (one byte per pixel per frame) and composites
// one frame at a time, so playing a clip needs a single RGBA canvas.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/gif/GifFrame.h"

namespace engine {

/// A whole decoded clip.
struct GifClip {
    /// Logical screen size in pixels.
    int width = 0;
    int height = 0;
    /// Composited frames, each width x height, opaque where drawn.
    std::vector<GifFrame> frames;
    /// Delay of each frame in hundredths of a second.
    std::vector<int> delays;
    /// Loop count from the NETSCAPE extension: 0 = forever, -1 = no loop extension.
    int loops = -1;
};

class GifDecoder {
  public:
    GifDecoder();
    ~GifDecoder();
    GifDecoder(const GifDecoder&) = delete;
    GifDecoder& operator=(const GifDecoder&) = delete;

    /// Opens GIF bytes; false (with `error` set) when they are not a readable GIF.
    bool Open(const std::vector<uint8_t>& bytes, std::string* error = nullptr);
    /// Opens a GIF file.
    bool OpenFile(const std::string& path, std::string* error = nullptr);
    bool isOpen() const;
    int width() const;
    int height() const;
    int frameCount() const;
    /// Delay of frame `i` in hundredths of a second (0 if out of range).
    int delay(int i) const;
    /// Loop count: 0 = forever, -1 = no loop extension (play once).
    int loops() const;
    /// Composites the next frame (after the last one, the first again) and returns the canvas.
    const GifFrame& Next();
    /// Index of the frame Next() returned last, -1 before the first call.
    int current() const { return m_current; }

    /// Decodes every frame of GIF bytes; nullopt (with `error` set) when unreadable.
    static std::optional<GifClip> Decode(const std::vector<uint8_t>& bytes,
                                         std::string* error = nullptr);
    /// Decodes every frame of a GIF file.
    static std::optional<GifClip> DecodeFile(const std::string& path, std::string* error = nullptr);

  private:
    struct File;
    std::unique_ptr<File> m_file;
    GifFrame m_canvas;
    std::vector<uint8_t> m_saved;  // canvas before a frame that restores it afterwards
    int m_current = -1;
    int m_pendingDisposal = 0;
};

}  // namespace engine
