// A big frame drawn in horizontal bands on several threads shows exactly the picture one
// thread draws: whole frames and partial redraws of upright, turned, reduced, enlarged, tinted
// and translucent sprites, a grid's line batches, sparks (turned solid quads), a text and a
// solid background; a frame that needs SDL (a polyline) is drawn by one thread, and so is a
// small change.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/RenderTestScenes.h"
#include "engine/render/TextMesh.h"

namespace banded_test {

using namespace engine;
using render_test::Busy;

// Streaks of colour like an explosion's sparks: turned solid quads.
class Sparks : public WorldRenderable {
  public:
    struct Spark {
        Vec2 at;
        float turn, length;
        Color color;
    };
    std::vector<Spark> sparks;
    void Draw(RenderContext& ctx) override {
        for (const Spark& s : sparks) {
            const Vec2 along{std::cos(s.turn) * s.length, std::sin(s.turn) * s.length};
            const Vec2 side{-along.y * 0.08f, along.x * 0.08f};
            const Vec2 c[4] = {ctx.WorldToPixel(Vec3{s.at.x - along.x - side.x, s.at.y - along.y - side.y, 0}),
                               ctx.WorldToPixel(Vec3{s.at.x - along.x + side.x, s.at.y - along.y + side.y, 0}),
                               ctx.WorldToPixel(Vec3{s.at.x + along.x + side.x, s.at.y + along.y + side.y, 0}),
                               ctx.WorldToPixel(Vec3{s.at.x + along.x - side.x, s.at.y + along.y - side.y, 0})};
            const Vec2 uvs[4] = {};
            ctx.DrawQuad(nullptr, c, uvs, s.color);
        }
    }
};

struct Frames {
    std::vector<Bitmap> shots;
    long long banded = 0;
};

// The same scene and steps, drawn with `threads` draw threads on an 800 x 1000 screen.
Frames Play(int threads) {
    Frames out;
    Engine eng;
    auto r = Renderer::CreateHeadless(800, 1000);
    r->SetDrawThreads(threads);
    auto* cam = render_test::MainCamera();
    cam->backgroundColor = Color(0.2f, 0.3f, 0.4f);
    const SpritePtr looks[3] = {Sprite::Create(Texture::FromBitmap(Busy(64, 48, 0, false)), 40),
                                Sprite::Create(Texture::FromBitmap(Busy(300, 260, 0, true)), 100),
                                Sprite::Create(Texture::FromBitmap(Busy(16, 16, 0, true)), 8)};
    Random::InitState(3);
    std::vector<SpriteRenderer*> sprites;
    for (int i = 0; i < 30; ++i) {
        auto* sr = NewObject("S")->AddComponent<SpriteRenderer>();
        sr->sprite = looks[i % 3];
        sr->transform().SetPosition({Random::Range(-3.5f, 3.5f), Random::Range(-4.5f, 4.5f), 0});
        const float s = Random::Range(0.3f, 1.7f);
        sr->transform().SetLocalScale({s, s * Random::Range(0.8f, 1.2f), 1});
        if (i % 4 == 1) sr->transform().SetLocalEulerAngles({0, 0, Random::Range(0.0f, 360.0f)});
        if (i % 5 == 2) sr->color = Color(1, 0.6f, 0.3f, 0.7f);
        sprites.push_back(sr);
    }
    // A grid's line batches: thin, thick and wide translucent segments at every angle, some
    // reaching off the screen.
    std::vector<LineBatch*> grid;
    for (float width : {0.012f, 0.05f, 0.16f}) {
        auto* lines = NewObject("G")->AddComponent<LineBatch>();
        lines->width = width;
        lines->color = Color(0.6f, 0.5f, 1, width > 0.1f ? 0.15f : 0.4f);
        for (int i = 0; i < 40; ++i) {
            const Vec3 a{Random::Range(-5.0f, 5.0f), Random::Range(-6.0f, 6.0f), 0};
            const float turn = Random::Range(0.0f, 6.283f), length = Random::Range(0.1f, 9.0f);
            lines->segments.push_back({a, a + Vec3{std::cos(turn), std::sin(turn), 0} * length});
        }
        grid.push_back(lines);
    }
    auto* sparks = NewObject("Sparks")->AddComponent<Sparks>();
    for (int i = 0; i < 200; ++i)
        sparks->sparks.push_back({{Random::Range(-4.5f, 4.5f), Random::Range(-5.5f, 5.5f)},
                                  Random::Range(0.0f, 6.283f), Random::Range(0.02f, 0.6f),
                                  Color(1, Random::Range(0.2f, 1.0f), 0.5f, Random::Range(0.3f, 1.0f))});
    auto* text = NewObject("T")->AddComponent<TextMesh>();
    text->text = "Bands 42";
    text->fontSize = 40;
    auto shoot = [&] {
        r->Render();
        out.shots.push_back(r->ReadScreen());
    };
    shoot();  // whole
    // A change over about a third of the screen: a partial redraw big enough for bands.
    sprites[1]->transform().SetPosition({-1.2f, 0.5f, 0});
    sprites[4]->transform().SetPosition({1.3f, -0.9f, 0});
    shoot();
    // A small change: one thread.
    sprites[2]->transform().SetPosition({0.1f, 0.1f, 0});
    shoot();
    // Everything turns; the grid bends.
    for (SpriteRenderer* s : sprites) s->transform().Rotate({0, 0, 17});
    for (LineBatch* lines : grid)
        for (LineBatch::Segment& seg : lines->segments) seg.b.x += 0.37f;
    for (Sparks::Spark& spark : sparks->sparks) spark.turn += 0.4f, spark.at.y -= 0.05f;
    shoot();
    out.banded = r->framesBanded();
    // A line needs SDL: drawn whole by one thread.
    NewObject("L")->AddComponent<LineRenderer>()->SetPositions({{-3, 4, 0}, {3, -4, 0}});
    for (SpriteRenderer* s : sprites) s->transform().Rotate({0, 0, 5});
    shoot();
    EXPECT_EQ(r->framesBanded(), out.banded) << "a frame with a line was drawn in bands";
    return out;
}

TEST(BandedDrawingTest, BandsShowExactlyWhatOneThreadDraws) {
    const Frames one = Play(1);
    EXPECT_EQ(one.banded, 0);
    for (int threads : {2, 3, Renderer::kMaxDrawThreads}) {
        SCOPED_TRACE(threads);
        const Frames many = Play(threads);
        EXPECT_EQ(many.banded, 3) << "whole, partial and turned frames are drawn in bands";
        ASSERT_EQ(many.shots.size(), one.shots.size());
        for (size_t f = 0; f < one.shots.size(); ++f) {
            int differing = 0;
            for (size_t i = 0; i < one.shots[f].rgba.size(); i += 4)
                differing += std::memcmp(&one.shots[f].rgba[i], &many.shots[f].rgba[i], 4) != 0;
            EXPECT_EQ(differing, 0) << "frame " << f;
        }
    }
}

TEST(BandedDrawingTest, ThreadCountStaysInRange) {
    Engine eng;
    auto r = Renderer::CreateHeadless(64, 64);
    EXPECT_GE(r->drawThreads(), 1);
    EXPECT_LE(r->drawThreads(), Renderer::kMaxDrawThreads);
    r->SetDrawThreads(0);
    EXPECT_EQ(r->drawThreads(), 1);
    r->SetDrawThreads(1000);
    EXPECT_EQ(r->drawThreads(), Renderer::kMaxDrawThreads);
}

}  // namespace banded_test
