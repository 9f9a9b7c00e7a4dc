#pragma once
// Turns a clip of RGBA frames into an animated GIF:
//   - frame differencing: a pixel equal to the previous frame's is left transparent, so it
//     keeps what was shown (never flickers), and only the rectangle around the changed pixels
//     is stored; a frame with no change at all is merged into the one before;
//   - a palette of its own for every frame (libimagequant, over the changed pixels only), so
//     a frame spends its 255 colours on what it changes; the first frame's palette covers the
//     whole picture. Frames that redraw most of the picture (a scrolling or rippling screen)
//     are alike: the ones in a chunk of a few frames take the palette searched for the first
//     of them (each pixel its nearest colour), unless it does not fit one (new colours came
//     in), which then gets its own;
//   - error-diffusion dithering over the changed pixels only, so still areas never shimmer;
//   - what is on screen is followed frame by frame: a changed pixel whose shown colour is
//     about as close as its new one stays transparent too (the way ffmpeg's GIF writer keeps
//     pixels whose palette index did not change), and the rectangle shrinks to what is then
//     drawn;
//   - our own GIF writer and LZW coder, which lets a changed pixel take a nearly equal colour
//     when that extends the string being matched (lossy runs, bounded per pixel);
//   - a size budget: a clip that would pass it is encoded again further up a ladder of
//     squeezes, each giving up a little more of the picture: larger keep and run tolerances,
//     frames taking one palette made for the whole clip where that is worth its error (no
//     table of their own), fewer colours and, last, merged frames. The search guesses the
//     step from the sizes seen and halves its way to the least squeezed one that fits; the
//     clip keeps its length (never cut short). A long clip whose frames change most of their
//     pixels is searched on a sample of its frames first, then encoded whole about once;
//   - frames are quantized and LZW-coded side by side on worker threads (each needs only
//     itself and the frame before), pulled from a source a chunk at a time; only laying each
//     frame over the screen is done in order. Memory is bounded by the thread count plus the
//     output (and, over a budget, the frames' palette indices kept between attempts, up to a
//     limit), not by the clip's length.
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
    /// Worker threads; 0 = one per hardware thread.
    int threads = 0;
    /// Error-diffusion strength, 0 (nearest colour only) to 1 (full Floyd-Steinberg).
    float dither = 1.0f;
    /// Most colours in a frame's palette, 2..255 (one slot stays free for transparency).
    int maxColors = 255;
    /// Picture quality, 1..100: the palette search's target (libimagequant's quality scale).
    int quality = 100;
    /// libimagequant speed, 1 (slow, best) to 10 (fast).
    int quantizerSpeed = 4;
    /// Largest file in bytes; a clip over it is fitted inside (0: no limit).
    size_t maxBytes = 0;
};

/// What an encode did, for the caller to report (the encoder itself never logs, so it can
/// run on any thread).
struct GifEncodeStats {
    /// Frames of the clip that went into the GIF (merged ones included).
    size_t frames = 0;
    /// Frames left out: missing, or not of the first usable frame's size.
    size_t leftOut = 0;
    /// Encodes it took to fit the size budget (1 when the first one fitted).
    int attempts = 0;
    /// Encodes of a sample of the clip's frames the budget search made before those (a long
    /// clip whose frames change most of their pixels is searched on a sample first).
    int samples = 0;
    /// Searches for a frame's own palette over all those encodes (frames that redraw most of
    /// the picture share one with the others of their chunk, so a busy clip makes about one
    /// for every few frames, and one search serves every encode at its number of colours).
    int paletteSearches = 0;
    /// True when the result is within `maxBytes` (always when there is no limit).
    bool withinBudget = true;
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
