// bench_gif: quality of a GIF against the frames it was made from, and the recorder's cost.
//   bench_gif FPS OUT.gif FRAME.png...
//   bench_gif capture
// Decodes the GIF frame by frame and compares, for every source frame, the GIF frame shown at
// that frame's time (encoders may merge frames that do not change). Prints one line:
//   frames=N gif_frames=M psnr=DB min_frame_psnr=DB
// (psnr from the mean squared error over all frames and RGB channels). bench/gif.sh runs the
// encoders and calls this for each of their outputs. "capture" prints the cost of a headless
// 540 x 960 frame without and with a screen capture in it, and of the Generate() call on the
// frame loop.
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/gif/GifDecoder.h"
#include "engine/render/Renderer.h"
#include "engine/services/GifRecorder.h"

namespace {
double Psnr(double mse) {
    return mse <= 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}
}  // namespace

int Capture() {
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    engine::Engine eng;
    eng.AddSubsystem(engine::Renderer::CreateHeadless(540, 960));
    auto* rec = eng.CreateObject("Recorder")->AddComponent<engine::GifRecorder>();
    rec->framesPerSecond = 60;  // a capture in every frame
    rec->maxFramesKept = 150;
    eng.Tick(1.0 / 60);
    const int n = 150;
    const auto t0 = Clock::now();
    eng.RunFrames(n);
    const auto t1 = Clock::now();
    rec->Record();
    eng.RunFrames(n);
    const auto t2 = Clock::now();
    rec->Stop();
    bool done = false;
    double seconds = 0;
    const auto t3 = Clock::now();
    rec->Generate("/tmp/bench_gif_capture.gif", [&](const engine::GifRecorderResult& r) {
        done = true;
        seconds = r.seconds;
    });
    const auto t4 = Clock::now();
    while (!done) eng.Tick(1.0 / 60);
    std::printf(
        "headless 540x960 frame: %.3f ms; with a capture at width %d: %.3f ms; Generate() on the "
        "frame loop: %.3f ms; encode of %d frames on workers: %.2f s\n",
        ms(t1 - t0) / n, rec->captureWidth, ms(t2 - t1) / n, ms(t4 - t3), n, seconds);
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "capture") return Capture();
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_gif FPS OUT.gif FRAME.png... | bench_gif capture\n");
        return 2;
    }
    const double fps = std::atof(argv[1]);
    engine::GifDecoder gif;
    std::string error;
    if (fps <= 0 || !gif.OpenFile(argv[2], &error)) {
        std::fprintf(stderr, "bench_gif: %s\n", error.c_str());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    double totalSe = 0, minPsnr = 99;
    size_t totalSamples = 0;
    int shown = -1;
    double shownUntil = 0;  // seconds
    const engine::GifFrame* canvas = nullptr;
    const int frames = argc - 3;
    for (int i = 0; i < frames; ++i) {
        // Half a hundredth of a second of slack: GIF delays are rounded to hundredths.
        const double t = i / fps + 0.005;
        while ((shown < 0 || t >= shownUntil) && shown + 1 < gif.frameCount()) {
            canvas = &gif.Next();
            ++shown;
            shownUntil += gif.delay(shown) / 100.0;
        }
        SDL_Surface* loaded = IMG_Load(argv[3 + i]);
        SDL_Surface* src =
            loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (loaded) SDL_FreeSurface(loaded);
        if (!src || src->w != gif.width() || src->h != gif.height()) {
            std::fprintf(stderr, "bench_gif: frame %s unreadable or of another size\n",
                         argv[3 + i]);
            return 1;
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
        minPsnr = std::min(minPsnr, Psnr(se / n));
    }
    IMG_Quit();
    std::printf("frames=%d gif_frames=%d psnr=%.2f min_frame_psnr=%.2f\n", frames, gif.frameCount(),
                Psnr(totalSe / totalSamples), minPsnr);
    return 0;
}
