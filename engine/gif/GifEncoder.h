#pragma once
// Turns a clip of RGBA frames into an animated GIF:
//   - one palette for the whole clip (a libimagequant histogram over a sample of its frames),
//     so colours never flicker from frame to frame;
//   - each frame remapped to that palette with a pattern dither between the two palette
//     colours around each pixel's colour, which keeps gradients smooth and maps an unchanged
//     pixel to the same index in every frame;
//   - frame differencing: pixels equal to the previous frame become a transparent index (one
//     palette slot is kept free for it) and only the changed rectangle is stored (cgif);
//   - the clip is cut into runs of frames encoded side by side on worker threads and joined
//     into one file; frames are pulled from a source one at a time per thread, so memory is
//     bounded by the thread count (plus the output), not by the clip's length.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/gif/GifFrame.h"

namespace engine {

/// How a clip is encoded. Defaults suit a game recording.
struct GifEncoderSettings {
    /// Playback rate in frames per second (> 0); delays are spread so the clip keeps time.
    double framesPerSecond = 15.0;
    /// Loop forever (true) or play once.
    bool loop = true;
    /// Worker threads for encoding and for libimagequant; 0 = one per hardware thread.
    int threads = 0;
    /// Dither strength, 0 (nearest colour only) to 1 (every colour between two palette
    /// entries); the dither is a fixed pattern, so it never shimmers between frames.
    float dither = 0.75f;
    /// Colours in the palette, 2..255 (one GIF slot stays free for the transparent index).
    int maxColors = 255;
    /// Frames (evenly spread over the clip) that feed the palette histogram.
    int paletteSampleFrames = 32;
    /// libimagequant speed, 1 (slow, best) to 10 (fast).
    int quantizerSpeed = 4;
};

/// What an encode did, for the caller to report (the encoder itself never logs, so it can
/// run on any thread).
struct GifEncodeStats {
    /// Frames written.
    size_t frames = 0;
    /// Frames left out: missing, or not of the first usable frame's size.
    size_t leftOut = 0;
    /// Why the encode failed; empty on success.
    std::string error;
};

class GifEncoder {
  public:
    /// Gives frame `index` (0-based); called from worker threads, so it must be thread-safe.
    /// Returns null when the frame cannot be had (it is then left out, with a log line).
    using FrameSource = std::function<std::shared_ptr<const GifFrame>(size_t index)>;

    explicit GifEncoder(GifEncoderSettings settings = {});

    const GifEncoderSettings& settings() const { return m_settings; }

    /// Encodes frames 0..count-1 of `source`. Every frame must have the size of the first
    /// usable one; others are left out (counted in `stats`). Returns the GIF bytes, or nullopt
    /// (with `stats->error` set) when no frame could be encoded. Safe on any thread.
    std::optional<std::vector<uint8_t>> Encode(size_t count, const FrameSource& source,
                                               GifEncodeStats* stats = nullptr) const;
    /// Encodes a list of frames (null entries are left out).
    std::optional<std::vector<uint8_t>> Encode(
        const std::vector<std::shared_ptr<const GifFrame>>& frames,
        GifEncodeStats* stats = nullptr) const;

    /// Encodes and writes the result to `path` atomically (the old file stays on failure).
    /// Logs failures and left-out frames, so call it on the main thread.
    bool EncodeToFile(const std::string& path, size_t count, const FrameSource& source,
                      GifEncodeStats* stats = nullptr) const;

    /// GIF delay in hundredths of a second for frame `index` at `fps`, spread so that the sum
    /// over frames 0..n-1 stays within one hundredth of n / fps seconds.
    static uint16_t DelayCentiseconds(size_t index, double fps);

  private:
    GifEncoderSettings m_settings;
};

}  // namespace engine
