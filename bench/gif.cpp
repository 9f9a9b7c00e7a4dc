// bench_gif: quality of a GIF against the frames it was made from, and the recorder's cost.
//   bench_gif FPS OUT.gif FRAME.png...
//   bench_gif capture
// Decodes the GIF frame by frame and compares, for every source frame, the GIF frame shown at
// that frame's time (encoders may merge frames that do not change). Prints one line:
//   frames=N gif_frames=M psnr=DB min_frame_psnr=DB
// (psnr from the mean squared error over all frames and RGB channels). bench/gif.sh runs the
// encoders and calls this for each of their outputs. "capture" prints the cost of a headless
// frame at 540 x 960 and 1080 x 1920 without and with a screen capture in it (wall time: the
// capture's work is on a worker), and of the Generate() call on the frame loop.
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <algorithm>
#include <array>
#include <cstring>
#include <thread>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/gif/GifDecoder.h"
#include "engine/gif/GifFrameRing.h"
#include "engine/render/Renderer.h"
#include "engine/services/GifRecorder.h"
#include "tools/GifQuality.h"

// One headless frame loop at w x h whose every frame is drawn whole (a backdrop and a
// sprite that moves), without and then with a capture in every frame, a pause after each
// frame letting the worker scale it (as between a game's captures at 15 a second); prints the
// wall time of a frame both ways (median), the capture's share, and what copying the screen
// on the frame loop (as the capture once did) would cost.
void CaptureAt(int w, int h) {
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    engine::Engine eng;
    auto* r = eng.AddSubsystem(engine::Renderer::CreateHeadless(w, h));
    auto* cam = eng.CreateObject("Main Camera")->AddComponent<engine::Camera>();
    cam->transform().SetPosition({0, 0, -10});
    engine::Bitmap back(w / 4, h / 4);
    for (int y = 0; y < back.height; ++y)
        for (int x = 0; x < back.width; ++x) {
            uint8_t* p = back.At(x, y);
            p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = 90, p[3] = 255;
        }
    const float ppu = static_cast<float>(back.height) / 10.0f;
    auto* backdrop = eng.CreateObject("Backdrop")->AddComponent<engine::SpriteRenderer>();
    backdrop->sprite = engine::Sprite::Create(engine::Texture::FromBitmap(std::move(back)), ppu);
    auto* mover = eng.CreateObject("Mover")->AddComponent<engine::SpriteRenderer>();
    mover->sprite = engine::Sprite::Create(engine::Texture::FromBitmap(engine::Bitmap(64, 64)), 40);
    mover->color = engine::Color(1, 0.5f, 0.2f, 1);
    auto* rec = eng.CreateObject("Recorder")->AddComponent<engine::GifRecorder>();
    rec->framesPerSecond = 1000;  // a capture in every frame
    rec->maxFramesKept = 150;
    int f = 0;
    auto frames = [&](int n) {
        std::vector<double> t;
        for (int i = 0; i < n; ++i) {
            mover->transform().SetPosition({std::sin(0.1f * static_cast<float>(++f)) * 2, 0, 0});
            const auto t0 = Clock::now();
            eng.Tick(1.0 / 60);
            t.push_back(ms(Clock::now() - t0));
            // A game captures at 15 frames a second: the worker has scaled a frame before the
            // next capture comes.
            std::this_thread::sleep_for(std::chrono::milliseconds(12));
        }
        std::sort(t.begin(), t.end());
        return t[t.size() / 2];
    };
    const int n = 150;
    frames(30);
    const double plain = frames(n);
    rec->Record();
    const double captured = frames(n);
    rec->Stop();
    std::vector<uint8_t> copy(static_cast<size_t>(w) * h * 4);
    std::vector<double> copies;
    for (int i = 0; i < 30; ++i) {
        const auto t0 = Clock::now();
        const engine::Renderer::PixelView v = r->ScreenPixels();
        for (int y = 0; y < v.height; ++y)
            std::memcpy(copy.data() + static_cast<size_t>(y) * w * 4, v.data + static_cast<size_t>(y) * v.pitch,
                        static_cast<size_t>(w) * 4);
        copies.push_back(ms(Clock::now() - t0));
    }
    std::sort(copies.begin(), copies.end());
    std::printf(
        "headless %dx%d frame (drawn whole): %.3f ms; with a capture in it (width %d): %.3f ms; "
        "the capture on the frame loop: %.3f ms (a copy of the screen would be %.3f ms); "
        "%zu frames kept\n",
        w, h, plain, rec->captureWidth, captured, std::max(0.0, captured - plain),
        copies[copies.size() / 2], rec->frameCount());
}

int Capture() {
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    CaptureAt(540, 960);
    CaptureAt(1080, 1920);
    // The worker's share of a capture: a busy screen scaled down to the capture widths games
    // use (median of 30).
    for (const auto [w, h, out] : {std::array<int, 3>{1080, 1920, 270}, {1920, 1200, 320},
                                   {1080, 1920, 320}}) {
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
        const auto [ow, oh] = engine::GifFrameRing::CaptureSize(w, h, out);
        engine::GifFrame f;
        std::vector<double> t;
        for (int i = 0; i < 30; ++i) {
            const auto t0 = Clock::now();
            engine::GifFrameRing::Scale(px.data(), w, h, w * 4, ow, oh, f);
            t.push_back(ms(Clock::now() - t0));
        }
        std::sort(t.begin(), t.end());
        std::printf("scaling a %dx%d screen to %dx%d on the worker: %.3f ms\n", w, h, ow, oh,
                    t[t.size() / 2]);
    }
    engine::Engine eng;
    eng.AddSubsystem(engine::Renderer::CreateHeadless(540, 960));
    auto* rec = eng.CreateObject("Recorder")->AddComponent<engine::GifRecorder>();
    rec->framesPerSecond = 60;
    rec->maxFramesKept = 150;
    eng.Tick(1.0 / 60);
    const int n = 150;
    rec->Record();
    eng.RunFrames(n);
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
    std::printf("Generate() on the frame loop: %.3f ms; encode of %d frames on workers: %.2f s\n",
                ms(t4 - t3), n, seconds);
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
