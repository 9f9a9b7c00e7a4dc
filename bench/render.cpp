// Cost of drawing one frame headless at 540 x 960 on the software renderer: 500 sprites,
// 2,000 line segments and 20 texts (10 in the world, 10 on a canvas). Prints the median and
// 90th percentile of N frames, with the texts unchanged and with every text changing each
// frame (as a running score does). Times are CPU time of the drawing thread.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
// A round sprite with a soft edge, like the game art.
SpritePtr Disc(Color c) {
    Bitmap b(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Distance from the pixel's centre, hence the 0.5, to the middle of the bitmap.
            float d = std::hypot(x + 0.5f - 32, y + 0.5f - 32);
            uint8_t* p = b.At(x, y);
            p[0] = static_cast<uint8_t>(c.r * 255);
            p[1] = static_cast<uint8_t>(c.g * 255);
            p[2] = static_cast<uint8_t>(c.b * 255);
            // Opaque up to d = 30 and clear from 31 on; d = 30.5 gives 0.5, stored as 127. The
            // colour is written even where alpha is 0, so only alpha varies across the edge.
            p[3] = static_cast<uint8_t>(Mathf::Clamp01(31 - d) * 255);
        }
    auto t = Texture::FromBitmap(std::move(b));
    // Setting POINT to any value, even an empty one, switches the filter.
    if (std::getenv("POINT")) t->filter = Texture::Filter::Point;
    return Sprite::Create(t, 100);
}

struct Stats {
    double median, p90;
};
// perFrame runs outside the timed stretch: the cost of setting new strings is left out, while the
// drawing work they cause is counted. Only Render() is called, so no engine tick is in the
// figures. frames must be at least 1, or the lookups below would read an empty vector.
Stats Measure(Renderer& r, int frames, const std::function<void(int)>& perFrame) {
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) {
        perFrame(i);
        // CPU time of this thread: steadier than wall time on a busy machine.
        timespec t0{}, t1{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t0);
        r.Render();
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t1);
        // The nanosecond difference may be negative when a second rolls over; the seconds make up
        // for it: 2.999 s to 3.001 s gives 1000 - 998 = 2 ms.
        ms.push_back((t1.tv_sec - t0.tv_sec) * 1e3 + (t1.tv_nsec - t0.tv_nsec) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 9 / 10]};
}
}  // namespace

int main() {
    Engine eng;
    // Kept outside the engine's subsystems and driven by hand, so that drawing can be timed by
    // itself.
    auto r = Renderer::CreateHeadless(540, 960);
    auto* cam = NewObject("Main Camera")->AddComponent<Camera>();
    cam->transform().SetPosition({0, 0, -10});
    std::vector<SpriteRenderer*> sprites;
    SpritePtr looks[3] = {Disc(Color::Hex(0xF05050)), Disc(Color::Hex(0x50C0F0)),
                          Disc(Color::Hex(0xF0D040))};
    // A fixed seed gives the same layout on each run, as long as the order of the Random calls
    // below stays the same.
    Random::InitState(7);
    for (int i = 0; i < 500; ++i) {
        auto* go = NewObject("Sprite");
        go->transform().SetPosition({Random::Range(-2.7f, 2.7f), Random::Range(-4.8f, 4.8f), 0});
        // NOROT skips a Random call as well, so the sizes and later positions also differ from a
        // run without it. The moving pass still turns the sprites.
        if (!std::getenv("NOROT"))
            go->transform().SetEulerAngles({0, 0, Random::Range(0.0f, 360.0f)});
        float s = Random::Range(0.4f, 1.2f);
        go->transform().SetLocalScale({s, s, 1});
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = looks[i % 3];
        // Three looks against five orders mix the textures within each order: sprite 7 has look 1
        // and order 2.
        sr->sortingOrder = i % 5;
        sprites.push_back(sr);
    }
    auto* grid = NewObject("Grid")->AddComponent<LineBatch>();
    grid->width = 0.02f;
    grid->color = Color::Hex(0x3050A0, 0.8f);
    // 40 x 25 points with one segment to the right and one upwards make the 2,000. The last column
    // starts at x = 2.7, so its horizontal segments reach 2.925.
    for (int row = 0; row < 40; ++row)
        for (int col = 0; col < 25; ++col) {
            Vec3 p{-2.7f + col * 0.225f, -4.8f + row * 0.24f, 0};
            grid->segments.push_back({p, p + Vec3{0.225f, 0, 0}});
            grid->segments.push_back({p, p + Vec3{0, 0.24f, 0}});
        }
    std::vector<TextMesh*> worldTexts;
    for (int i = 0; i < 10; ++i) {
        auto* go = NewObject("Label");
        go->transform().SetPosition({0, -4.5f + i, 0});
        auto* tm = go->AddComponent<TextMesh>();
        tm->text = std::string("+").append(std::to_string(100 * i));
        tm->characterSize = 0.4f;
        worldTexts.push_back(tm);
    }
    auto* canvasGo = NewObject("Canvas");
    canvasGo->AddComponent<Canvas>();
    std::vector<Text*> uiTexts;
    for (int i = 0; i < 10; ++i) {
        auto* go = NewObject("Score", &canvasGo->transform());
        auto* rt = go->AddComponent<RectTransform>();
        // Offsets run from -850 to 770; steps of 180 leave 60 between boxes 120 high.
        rt->anchoredPosition = {0, -850.0f + i * 180};
        rt->sizeDelta = {900, 120};
        auto* t = go->AddComponent<Text>();
        t->text = "Score: " + std::to_string(i);
        t->fontSize = 70;
        t->alignment = TextAnchor::MiddleCenter;
        uiTexts.push_back(t);
    }
    // A single tick before any measurement; from here on only Render() runs.
    eng.Tick(1.0 / 60);

    // BENCH_FRAMES sets a smaller count, e.g. to run under callgrind.
    const char* framesEnv = std::getenv("BENCH_FRAMES");
    // At least 2, because the group runs below use frames / 2 and Measure needs one sample. Text
    // that is not a number makes atoi return 0, which also ends up as 2.
    const int frames = framesEnv ? std::max(2, std::atoi(framesEnv)) : 200;
    Stats still = Measure(*r, frames, [&](int) {});
    // The sprites turn by one degree per frame too, so this figure holds more than the cost of the
    // texts.
    Stats moving = Measure(*r, frames, [&](int f) {
        for (auto* sr : sprites) sr->transform().Rotate({0, 0, 1});
        // Frame 3 gives label 4 the text "+34". The numbers grow by 10 per frame, so no label
        // repeats its previous text after frame 0.
        for (size_t i = 0; i < worldTexts.size(); ++i)
            worldTexts[i]->text = std::string("+").append(std::to_string(f * 10 + i));
        for (size_t i = 0; i < uiTexts.size(); ++i)
            uiTexts[i]->text = std::string("Score: ").append(std::to_string(f * 10 + i));
    });
    std::printf("render 540x960 headless, 500 sprites + 2000 segments + 20 texts, %d frames\n",
                frames);
    std::printf("  static texts:           median %.2f ms/frame, p90 %.2f ms\n", still.median,
                still.p90);
    std::printf("  texts change per frame: median %.2f ms/frame, p90 %.2f ms\n", moving.median,
                moving.p90);
    // Where the time goes: each group alone.
    auto only = [&](int group) {
        // Group 2 covers both kinds of text; a number outside 0 to 2 turns everything off. The
        // indices must match the order of names below.
        for (auto* sr : sprites) sr->SetEnabled(group == 0);
        grid->SetEnabled(group == 1);
        for (auto* t : worldTexts) t->SetEnabled(group == 2);
        for (auto* t : uiTexts) t->SetEnabled(group == 2);
    };
    const char* names[3] = {"500 sprites only", "2000 segments only", "20 texts only"};
    for (int g = 0; g < 3; ++g) {
        only(g);
        // Nothing changes between these frames; the sprites and texts stay as the moving pass left
        // them.
        Stats s = Measure(*r, frames / 2, [&](int) {});
        std::printf("  %-23s median %.2f ms/frame\n", names[g], s.median);
    }
    only(-1);
    // Everything comes back on and is drawn once more, so the screenshot shows the whole scene and
    // not the last group.
    for (auto* sr : sprites) sr->SetEnabled(true);
    grid->SetEnabled(true);
    for (auto* t : worldTexts) t->SetEnabled(true);
    for (auto* t : uiTexts) t->SetEnabled(true);
    r->Render();
    r->SaveScreenshot("/tmp/bench_render.png");
    return 0;
}
