// gifenc: encodes PNG frames into an animated GIF with the recorder's own encoder.
//   gifenc [--fps N] [--threads N] [--dither 0..1] [--quality 1..100] [--max-size BYTES]
//          [--colors 2..255] [--speed 1..10] [--no-loop] [--no-psnr] OUT.gif FRAME.png...
// --quality: the palette search's target; --max-size: the size budget (suffix k or M for
// KiB or MiB); --speed: libimagequant's speed. Prints one line: the encode's wall time, the
// file's size, its PSNR against the frames (each frame against the GIF frame shown at its
// time; --no-psnr leaves it out, e.g. to time the encoder alone) and the encodes it took to
// fit the budget (and those on a sample of the frames first) and the palette searches they
// made. Frames are read on the worker
// threads as they are needed, so memory does not grow with the number of frames.
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/gif/GifEncoder.h"
#include "tools/GifQuality.h"

namespace {

int Usage() {
    std::fprintf(
        stderr,
        "usage: gifenc [--fps N] [--threads N] [--dither 0..1] [--quality 1..100] "
        "[--max-size BYTES[k|M]] [--colors 2..255] [--speed 1..10] [--no-loop] [--no-psnr] "
        "OUT.gif "
        "FRAME.png...\n");
    return 2;
}

std::shared_ptr<const engine::GifFrame> LoadFrame(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        std::fprintf(stderr, "gifenc: cannot load %s: %s\n", path.c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return nullptr;
    auto f = std::make_shared<engine::GifFrame>();
    f->width = rgba->w;
    f->height = rgba->h;
    f->rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(
            &f->rgba[static_cast<size_t>(y) * rgba->w * 4],
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
            static_cast<size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return f;
}

bool ParseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    if (end == text) return false;
    if (*end == 'k' || *end == 'K') {
        out *= 1024;
        ++end;
    } else if (*end == 'M') {
        out *= 1024 * 1024;
        ++end;
    }
    return *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    engine::GifEncoderSettings settings;
    bool measure = true;
    std::vector<std::string> args(argv + 1, argv + argc);
    size_t i = 0;
    for (; i < args.size() && args[i].rfind("--", 0) == 0; ++i) {
        double v = 0;
        if (args[i] == "--no-loop") {
            settings.loop = false;
        } else if (args[i] == "--no-psnr") {
            measure = false;
        } else if (i + 1 < args.size() && ParseNumber(args[i + 1].c_str(), v)) {
            if (args[i] == "--fps" && v > 0)
                settings.framesPerSecond = v;
            else if (args[i] == "--threads" && v >= 0)
                settings.threads = static_cast<int>(v);
            else if (args[i] == "--dither" && v >= 0 && v <= 1)
                settings.dither = static_cast<float>(v);
            else if (args[i] == "--quality" && v >= 1 && v <= 100)
                settings.quality = static_cast<int>(v);
            else if (args[i] == "--max-size" && v >= 0)
                settings.maxBytes = static_cast<size_t>(v);
            else if (args[i] == "--colors" && v >= 2 && v <= 255)
                settings.maxColors = static_cast<int>(v);
            else if (args[i] == "--speed" && v >= 1 && v <= 10)
                settings.quantizerSpeed = static_cast<int>(v);
            else
                return Usage();
            ++i;
        } else {
            return Usage();
        }
    }
    if (args.size() < i + 2) return Usage();
    const std::string out = args[i];
    const std::vector<std::string> frames(args.begin() + static_cast<long>(i) + 1, args.end());

    IMG_Init(IMG_INIT_PNG);
    engine::GifEncodeStats stats;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = engine::GifEncoder(settings).EncodeToFile(
        out, frames.size(), [&frames](size_t k) { return LoadFrame(frames[k]); }, &stats);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ok) {
        IMG_Quit();
        std::fprintf(stderr, "gifenc: %s\n", stats.error.c_str());
        return 1;
    }
    if (stats.leftOut > 0) std::fprintf(stderr, "gifenc: left out %zu frames\n", stats.leftOut);
    tools::GifQuality quality;
    if (measure) quality = tools::MeasureGif(out, frames, settings.framesPerSecond);
    if (!quality.error.empty()) {
        IMG_Quit();
        std::fprintf(stderr, "gifenc: cannot measure the written GIF: %s\n", quality.error.c_str());
        return 1;
    }
    char psnr[32] = "";
    if (measure) std::snprintf(psnr, sizeof psnr, ", psnr %.2f dB", quality.psnr);
    char samples[48] = "";
    if (stats.samples > 0)
        std::snprintf(samples, sizeof samples, " (after %d on a sample)", stats.samples);
    std::printf("gifenc: %.3f s, %zu bytes (%.1f KiB), %zu frames%s, %d attempt%s%s, %d palette "
                "search%s%s\n",
                seconds, static_cast<size_t>(std::filesystem::file_size(out)),
                static_cast<double>(std::filesystem::file_size(out)) / 1024.0, stats.frames, psnr,
                stats.attempts, stats.attempts == 1 ? "" : "s", samples, stats.paletteSearches,
                stats.paletteSearches == 1 ? "" : "es",
                stats.withinBudget ? "" : " (over the size budget)");
    IMG_Quit();
    return 0;
}
