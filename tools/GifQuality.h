#pragma once
// The quality of a GIF against the frames it was made from, for gifenc and the benchmarks.
// Every source frame is compared with the GIF frame on show at that frame's time (encoders may
// merge frames that do not change), over the RGB channels.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/gif/GifDecoder.h"

namespace tools {

struct GifQuality {
    /// PSNR in dB from the mean squared error over all frames (99 when equal).
    double psnr = 0;
    /// The worst frame's PSNR.
    double minFramePsnr = 99;
    int gifFrames = 0;
    /// Why it could not be measured; empty on success.
    std::string error;
};

inline double PsnrOf(double mse) { return mse <= 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse); }

/// Measures `gifPath` against the PNG `frames` played at `fps`. IMG_Init must have run.
inline GifQuality MeasureGif(const std::string& gifPath, const std::vector<std::string>& frames,
                             double fps) {
    GifQuality q;
    engine::GifDecoder gif;
    if (fps <= 0 || !gif.OpenFile(gifPath, &q.error)) {
        if (q.error.empty()) q.error = "bad frame rate";
        return q;
    }
    q.gifFrames = gif.frameCount();
    double totalSe = 0;
    size_t totalSamples = 0;
    int shown = -1;
    double shownUntil = 0;  // seconds
    const engine::GifFrame* canvas = nullptr;
    for (size_t i = 0; i < frames.size(); ++i) {
        // Half a hundredth of a second of slack: GIF delays are rounded to hundredths.
        const double t = static_cast<double>(i) / fps + 0.005;
        while ((shown < 0 || t >= shownUntil) && shown + 1 < gif.frameCount()) {
            canvas = &gif.Next();
            ++shown;
            shownUntil += gif.delay(shown) / 100.0;
        }
        SDL_Surface* loaded = IMG_Load(frames[i].c_str());
        SDL_Surface* src =
            loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (loaded) SDL_FreeSurface(loaded);
        if (!src || !canvas || src->w != gif.width() || src->h != gif.height()) {
            if (src) SDL_FreeSurface(src);
            q.error = "frame " + frames[i] + " unreadable or of another size";
            return q;
        }
        double se = 0;
        for (int y = 0; y < src->h; ++y) {
            const uint8_t* a = static_cast<const uint8_t*>(src->pixels) + y * src->pitch;
            const uint8_t* b = canvas->rgba.data() + static_cast<size_t>(y) * src->w * 4;
            for (int x = 0; x < src->w * 4; x += 4)
                for (int c = 0; c < 3; ++c) {
                    const double d = double(a[x + c]) - double(b[x + c]);
                    se += d * d;
                }
        }
        const size_t n = static_cast<size_t>(src->w) * src->h * 3;
        SDL_FreeSurface(src);
        totalSe += se;
        totalSamples += n;
        q.minFramePsnr = std::min(q.minFramePsnr, PsnrOf(se / static_cast<double>(n)));
    }
    if (totalSamples == 0) {
        q.error = "no frames";
        return q;
    }
    q.psnr = PsnrOf(totalSe / static_cast<double>(totalSamples));
    return q;
}

}  // namespace tools
