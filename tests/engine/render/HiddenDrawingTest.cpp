// What later drawing covers whatever lies under it (an opaque backdrop, a panel's opaque
// middle, a solid rectangle) hides the drawing under it, which is then not drawn: every frame
// shows exactly, byte for byte, what drawing everything shows, while things move, come and
// go under, across and over partial, translucent, tinted, turned, reduced and point-sampled
// covers; and a change that only happens under a cover keeps the frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/RenderTestScenes.h"
#include "engine/render/TextMesh.h"

namespace hidden_drawing_test {

using namespace engine;
using render_test::Busy;

// Solid rectangles in pass pixels, opaque and not.
class Fills : public WorldRenderable {
  public:
    struct Fill {
        Rect r;
        Color c;
    };
    std::vector<Fill> fills;
    void Draw(RenderContext& ctx) override {
        for (const Fill& f : fills) ctx.FillRect(f.r, f.c);
    }
};

// Sprites made one after another, each drawn over those before.
struct Sprites {
    int order = 0;
    SpriteRenderer* operator()(Bitmap b, float ppu, Vec3 pos, Color c = Color::white()) {
        auto* sr = NewObject("S")->AddComponent<SpriteRenderer>();
        sr->sprite = Sprite::Create(Texture::FromBitmap(std::move(b)), ppu);
        sr->transform().SetPosition(pos);
        sr->color = c;
        sr->sortingOrder = order++;
        return sr;
    }
};

struct Frames {
    std::vector<Bitmap> shots;
    long long kept = 0;
};

// The same scene and steps on a 160 x 200 screen, with hidden drawing culled or not.
Frames Play(bool cull) {
    Frames out;
    Engine eng;
    auto r = Renderer::CreateHeadless(160, 200);
    r->SetDrawThreads(1);
    r->SetCulling(cull);
    auto* cam = render_test::MainCamera(1);  // 100 pixels a unit
    cam->backgroundColor = Color(0.2f, 0.3f, 0.4f);
    Sprites sprite;
    // A backdrop over most of the screen (the clear shows around it), enlarged and shifted
    // by parts of a pixel.
    auto* backdrop = sprite(Busy(40, 44, 0), 25.3f, {-0.07f, 0.05f, 0});
    // Things under the panel: translucent, turned, reduced.
    auto* mover = sprite(Busy(30, 30, 0, true), 100, {-0.05f, 0.12f, 0});
    auto* turned = sprite(Busy(20, 20, 0), 30, {0.3f, -0.3f, 0});
    turned->transform().SetLocalEulerAngles({0, 0, 30});
    auto* reduced = sprite(Busy(120, 100, 0), 300, {-0.3f, -0.6f, 0});
    auto* fills = NewObject("F")->AddComponent<Fills>();
    fills->sortingOrder = sprite.order++;
    fills->fills = {{{20, 30, 50, 40}, Color(0.9f, 0.2f, 0.1f, 1)},
                    {{60.4f, 20.6f, 30.2f, 60.3f}, Color(0.1f, 0.9f, 0.3f, 0.5f)}};
    // A veil over the world, then a panel with soft edges, tinted, and an opaque point-sampled
    // badge on it, and a sprite that is almost opaque.
    auto* veil = sprite(Bitmap(8, 8, Color::white()), 4, {0, 0, 0}, Color(0.1f, 0.1f, 0.2f, 0.6f));
    auto* panel = sprite(Busy(36, 30, 4), 40, {0.05f, 0.1f, 0}, Color(1, 0.9f, 0.8f, 1));
    auto* badge = sprite(Busy(6, 5, 0), 10, {0.3f, 0.35f, 0});
    badge->sprite->texture->filter = Texture::Filter::Point;
    auto* almost = sprite(Busy(16, 16, 0), 40, {-0.55f, -0.7f, 0}, Color(1, 1, 1, 0.98f));
    auto* label = NewObject("T")->AddComponent<TextMesh>();
    label->text = "42";
    label->fontSize = 30;
    label->sortingOrder = sprite.order++;
    label->transform().SetPosition({0.1f, -0.1f, 0});
    (void)reduced;

    auto shoot = [&] {
        r->Render();
        out.shots.push_back(r->ReadScreen());
    };
    shoot();  // whole
    shoot();  // unchanged (and texture pixels seen twice are looked at for covers)
    // Under the panel's opaque middle only: nothing that shows changes.
    mover->transform().SetPosition({0.1f, 0.08f, 0});
    shoot();
    // Half out from under the panel, across its soft edge.
    mover->transform().SetPosition({-0.45f, 0.1f, 0});
    turned->transform().Rotate({0, 0, 11});
    shoot();
    // The panel moves (what it hid shows, what it hides now is not drawn) and the veil dims.
    panel->transform().SetPosition({-0.12f, 0.3f, 0});
    veil->color.a = 0.5f;
    shoot();
    // The panel is no longer quite opaque: everything under it shows through.
    panel->color.a = 0.97f;
    shoot();
    panel->color.a = 1;
    almost->transform().SetPosition({-0.2f, -0.5f, 0});
    fills->fills[0].r.x += 7.5f;
    shoot();
    // The backdrop moves by part of a pixel: the whole world under the veil changes.
    backdrop->transform().SetPosition({-0.063f, 0.052f, 0});
    label->text = "43";
    shoot();
    // Something new comes under the panel's opaque middle (the frame holds one more
    // command, and nothing that shows changes), then one in sight, and another goes.
    auto* under = sprite(Busy(10, 10, 0), 100, {0.0f, 0.25f, 0});
    under->sortingOrder = mover->sortingOrder;
    shoot();
    sprite(Busy(12, 12, 0, true), 50, {0.55f, -0.75f, 0})->sortingOrder = mover->sortingOrder;
    shoot();
    turned->SetEnabled(false);
    shoot();
    // The panel turns (a turned texture covers nothing).
    panel->transform().SetLocalEulerAngles({0, 0, 3});
    mover->transform().SetPosition({-0.3f, 0.3f, 0});
    shoot();
    out.kept = r->framesKept();
    return out;
}

TEST(HiddenDrawingTest, CulledFramesShowExactlyWhatDrawingEverythingShows) {
    const Frames all = Play(false);
    const Frames culled = Play(true);
    ASSERT_EQ(all.shots.size(), culled.shots.size());
    for (size_t f = 0; f < all.shots.size(); ++f) {
        int differing = 0;
        for (size_t i = 0; i < all.shots[f].rgba.size(); i += 4)
            differing += std::memcmp(&all.shots[f].rgba[i], &culled.shots[f].rgba[i], 4) != 0;
        EXPECT_EQ(differing, 0) << "frame " << f;
    }
    EXPECT_EQ(all.kept, 1);
    EXPECT_EQ(culled.kept, 3) << "a move or a new sprite under the panel's opaque middle is not drawn";
}

// Many changes all over the screen (more than the area to draw keeps as rectangles) and one on
// a panel: the panel's opaque middle, unchanged, is still left as it was, and the frame is the
// same as one drawn whole.
TEST(HiddenDrawingTest, ManyChangesLeaveAnUnchangedPanelAsItWas) {
    Engine eng;
    auto r = Renderer::CreateHeadless(200, 160);
    r->SetDrawThreads(1);
    auto* cam = render_test::MainCamera(0.8f);  // 100 pixels a unit
    Sprites sprite;
    sprite(Busy(50, 40, 0), 25, {0, 0, 0});
    std::vector<SpriteRenderer*> movers;
    for (int i = 0; i < 24; ++i)
        movers.push_back(sprite(Busy(8, 8, 0, i % 2 == 1), 100,
                                {-0.9f + 0.08f * i, (i % 5) * 0.3f - 0.6f, 0}));
    sprite(Bitmap(4, 4, Color::white()), 2, {0, 0, 0}, Color(0, 0, 0.1f, 0.5f));
    sprite(Busy(80, 60, 3), 100, {0, 0, 0});  // 80 x 60 pixels in the middle
    auto* badge = sprite(Busy(10, 10, 0), 100, {0.25f, 0.2f, 0});
    auto move = [&] {
        for (size_t i = 0; i < movers.size(); ++i)
            movers[i]->transform().Translate({0.013f * (i % 3 + 1), -0.011f, 0});
    };
    // (A few frames in, the backdrop's picture is kept.)
    for (int f = 0; f < 4; ++f) {
        r->Render();
        move();
    }
    SDL_Surface* s = r->surface();
    // A pixel of the panel's middle (100 - 20, 80 + 10 from the top), away from the badge.
    uint8_t* mark = static_cast<uint8_t*>(s->pixels) + 90 * s->pitch + 80 * 4;
    const uint8_t m[4] = {1, 2, 3, 255};
    std::memcpy(mark, m, 4);
    move();
    badge->transform().Translate({0.02f, 0, 0});
    r->Render();
    EXPECT_EQ(std::memcmp(mark, m, 4), 0) << "the panel's middle was drawn again";
    Bitmap now = r->ReadScreen();
    r->Invalidate();
    r->Render();
    const Bitmap full = r->ReadScreen();
    const size_t at = static_cast<size_t>(90 * 200 + 80) * 4;
    std::memcpy(&now.rgba[at], &full.rgba[at], 4);
    EXPECT_EQ(now.rgba, full.rgba);
}

// Covers found for single commands: what they hold and what they leave out.
TEST(HiddenDrawingTest, CoversHoldOnlyPixelsSetWhateverWasUnder) {
    Engine eng;
    auto r = Renderer::CreateHeadless(100, 80);
    auto opaque = Texture::FromBitmap(Busy(64, 40, 0));
    auto soft = Texture::FromBitmap(Busy(20, 10, 2));
    auto cmd = [&](Texture* tex, Rect at, Color c) {
        DrawCommand d;
        d.kind = DrawCommand::Kind::Quad;
        d.tex = tex;
        d.color = c;
        d.points = {{at.x, at.y}, {at.x + at.width, at.y}, {at.x + at.width, at.y + at.height},
                    {at.x, at.y + at.height}};
        d.uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        d.w = 100, d.h = 80, d.targetH = 80;
        return d;
    };
    Rect c{};
    // The top edge of a nine-sliced rounded card, 4x: opaque through, though the card's
    // largest opaque rectangle starts below its rounded corners.
    {
        Bitmap round(60, 60);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) {
                const float dx = std::max({15.0f - (x + 0.5f), x + 0.5f - 45.0f, 0.0f});
                const float dy = std::max({15.0f - (y + 0.5f), y + 0.5f - 45.0f, 0.0f});
                round.At(x, y)[3] = dx * dx + dy * dy <= 15.0f * 15.0f ? 255 : 0;
            }
        auto card = Texture::FromBitmap(std::move(round));
        auto top = cmd(card.get(), {10, 10, 80, 60}, Color::white());
        top.uvs = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.75f, 0}, {0.25f, 0}};
        ASSERT_TRUE(RenderContext::Cover(top, c));
        EXPECT_GE(c.height, 56);
        EXPECT_GE(c.width, 76);
    }
    // An opaque texture at 1:1 covers all of itself.
    ASSERT_TRUE(RenderContext::Cover(cmd(opaque.get(), {10, 20, 64, 40}, Color::white()), c));
    EXPECT_EQ(c.x, 10);
    EXPECT_EQ(c.y, 20);
    EXPECT_EQ(c.width, 64);
    EXPECT_EQ(c.height, 40);
    // Enlarged 4x with soft edges: inside the opaque texels, less the filter's reach.
    ASSERT_TRUE(RenderContext::Cover(cmd(soft.get(), {10, 10, 80, 40}, Color::white()), c));
    EXPECT_GE(c.x, 10 + 2 * 4);
    EXPECT_LE(c.x + c.width, 90 - 2 * 4);
    EXPECT_GE(c.y, 10 + 2 * 4);
    EXPECT_LE(c.y + c.height, 50 - 2 * 4);
    EXPECT_GT(c.width, 50);
    EXPECT_GT(c.height, 15);
    // Small quads are not looked at.
    EXPECT_FALSE(RenderContext::Cover(cmd(opaque.get(), {10, 20, 32, 20}, Color::white()), c));
    // Translucent tints, translucent or turned quads cover nothing; tints of colour do.
    EXPECT_FALSE(
        RenderContext::Cover(cmd(opaque.get(), {10, 20, 64, 40}, Color(1, 1, 1, 0.99f)), c));
    EXPECT_TRUE(
        RenderContext::Cover(cmd(opaque.get(), {10, 20, 64, 40}, Color(0.3f, 1, 0.5f, 1)), c));
    auto turned = cmd(opaque.get(), {10, 20, 64, 40}, Color::white());
    turned.points[1].y += 1;
    EXPECT_FALSE(RenderContext::Cover(turned, c));
    auto clear = Texture::FromBitmap(Busy(64, 40, 0, true));
    EXPECT_FALSE(RenderContext::Cover(cmd(clear.get(), {10, 20, 64, 40}, Color::white()), c));
    // Solid rectangles: opaque ones cover the pixels whose centres they hold, in the clip.
    DrawCommand fill;
    fill.kind = DrawCommand::Kind::FillRect;
    fill.color = Color(0.5f, 0.5f, 0.5f, 1);
    fill.rect = {5.4f, 6.6f, 20, 10};
    fill.w = 100, fill.h = 80, fill.targetH = 80;
    ASSERT_TRUE(RenderContext::Cover(fill, c));
    EXPECT_EQ(c.x, 5);
    EXPECT_EQ(c.width, 20);
    EXPECT_EQ(c.y, 7);
    EXPECT_EQ(c.height, 10);
    fill.clipped = true;
    fill.clip = {0, 0, 12.5f, 100};
    ASSERT_TRUE(RenderContext::Cover(fill, c));
    EXPECT_EQ(c.x + c.width, 12);
    fill.clipped = false;
    fill.color.a = 0.9f;
    EXPECT_FALSE(RenderContext::Cover(fill, c));
}

}  // namespace hidden_drawing_test
