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
#include "tools/GifQuality.h"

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
    IMG_Init(IMG_INIT_PNG);
    const std::vector<std::string> frames(argv + 3, argv + argc);
    const tools::GifQuality q = tools::MeasureGif(argv[2], frames, fps);
    IMG_Quit();
    if (!q.error.empty()) {
        std::fprintf(stderr, "bench_gif: %s\n", q.error.c_str());
        return 1;
    }
    std::printf("frames=%zu gif_frames=%d psnr=%.2f min_frame_psnr=%.2f\n", frames.size(),
                q.gifFrames, q.psnr, q.minFramePsnr);
    return 0;
}
