// A big frame's first commands that stay the same (a backdrop) are kept as a picture and copied
// in instead of drawn: every frame still shows exactly what a renderer drawing it afresh shows,
// when the backdrop's pixels change, when it moves, when what is over it changes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/RenderTestScenes.h"

namespace kept_layer_test {

using namespace engine;
using render_test::Busy;

void Frames(bool veiled);

// With the veil, frames are drawn whole; without it, only where the mover was or is (the
// kept picture copied into that area only, once the backdrop stayed for a few frames).
TEST(KeptLayerTest, FramesShowWhatAFreshRendererDraws) {
    for (const bool veiled : {true, false}) {
        SCOPED_TRACE(veiled ? "veiled" : "small changes");
        Frames(veiled);
    }
}

void Frames(bool veiled) {
    Engine eng;
    auto r = Renderer::CreateHeadless(540, 960);
    r->SetDrawThreads(1);
    auto* cam = render_test::MainCamera();
    // A backdrop enlarged past the screen (bilinear, costly to draw), a sprite over it.
    auto backTex = Texture::FromBitmap(Busy(200, 360, 0, false, 0));
    auto* back = NewObject("Backdrop")->AddComponent<SpriteRenderer>();
    back->sprite = Sprite::Create(backTex, 32);
    auto* mover = NewObject("Mover")->AddComponent<SpriteRenderer>();
    // (Big enough that a small move of it is drawn in stripes, as a backdrop's kept picture
    // is copied in.)
    mover->sprite = Sprite::Create(Texture::FromBitmap(Busy(40, 40, 0, false, 5)), 9);
    mover->color = Color(1, 1, 1, 0.7f);
    // A veil over the whole screen that changes every frame (as a grid does): frames are
    // drawn whole.
    auto* veil = NewObject("Veil")->AddComponent<SpriteRenderer>();
    veil->sprite = Sprite::Create(Texture::FromBitmap(Busy(20, 36, 0, false, 2)), 3);
    veil->SetEnabled(veiled);
    int frame = 0;
    const std::vector<std::function<void()>> steps = {
        [] {},
        [&] { mover->transform().SetPosition({1, 2, 0}); },
        [&] { mover->transform().SetPosition({-1, -2, 0}); },
        [&] { backTex->SetPixels(Busy(200, 360, 0, false, 9)); },
        [&] { mover->transform().SetPosition({0.5f, 0, 0}); },
        [&] { mover->transform().SetPosition({0.7f, 0.1f, 0}); },
        [&] { cam->backgroundColor = Color(1, 0, 0); },
        [&] { back->transform().SetPosition({0.013f, 0.02f, 0}); },
        [&] { mover->transform().SetPosition({2, 3, 0}); },
        [&] { mover->transform().SetPosition({-2, 3, 0}); },
        [&] { mover->transform().SetPosition({-2.5f, 3, 0}); },
        [&] { mover->transform().SetPosition({-2, 2, 0}); },
        [&] { back->transform().SetPosition({0.5f, 0.02f, 0}); },
        [&] { mover->transform().SetPosition({2, -2, 0}); },
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        steps[i]();
        if (veiled) veil->color = Color(1, 1, 1, 0.1f + 0.05f * static_cast<float>(++frame % 5));
        r->Render();
        auto fresh = Renderer::CreateHeadless(540, 960);
        fresh->Render();
        EXPECT_TRUE(fresh->ReadScreen().rgba == r->ReadScreen().rgba);
    }
    // (Without the veil, a new colour under the backdrop shows nowhere.)
    if (veiled) EXPECT_EQ(r->framesDrawn(), static_cast<long long>(steps.size()));
}

}  // namespace kept_layer_test
