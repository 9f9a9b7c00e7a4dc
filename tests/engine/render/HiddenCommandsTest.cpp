// Drawing skips what a later opaque rectangle covering the screen hides (the clear under a
// full-screen backdrop), and only that: whatever can show through a hole, a translucent tint
// or an edge that falls short is still drawn.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace hidden_commands_test {

using namespace engine;

struct Case {
    const char* what;
    bool hole;         // one clear texel in the middle
    float alpha;       // the sprite's tint
    float coverage;    // of the screen's height
    bool showsBehind;  // the background shows at the probe pixel
};

TEST(HiddenCommandsTest, OnlyWhatAnOpaqueCoverHidesIsSkipped) {
    const Case cases[] = {
        {"opaque, over all", false, 1, 1.1f, false},
        {"a hole", true, 1, 1.1f, true},
        {"translucent", false, 0.5f, 1.1f, true},
        {"falls short", false, 1, 0.9f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine eng;
        auto r = Renderer::CreateHeadless(60, 100);
        auto* go = NewObject("Main Camera");
        go->transform().SetPosition({0, 0, -10});
        auto* cam = go->AddComponent<Camera>();
        cam->backgroundColor = Color(0, 0, 1);
        Bitmap px(3, 5);
        for (size_t i = 0; i < px.rgba.size(); i += 4)
            px.rgba[i] = 0, px.rgba[i + 1] = 255, px.rgba[i + 2] = 0, px.rgba[i + 3] = 255;
        if (c.hole) px.At(1, 2)[3] = 0;
        auto* sr = NewObject("Backdrop")->AddComponent<SpriteRenderer>();
        auto tex = Texture::FromBitmap(std::move(px));
        tex->filter = Texture::Filter::Point;
        // 5 texels over 10 units times the coverage.
        sr->sprite = Sprite::Create(tex, 0.5f / c.coverage);
        sr->color = Color(1, 1, 1, c.alpha);
        // The probe: the middle of the hole, or of a band the sprite falls short of.
        const int x = 30, y = c.coverage < 1 ? 1 : 50;
        r->Render();
        cam->backgroundColor = Color(1, 0, 0);
        r->Render();
        ASSERT_EQ(r->framesDrawn(), 2);
        const Bitmap shot = r->ReadScreen();
        const uint8_t* p = shot.At(x, y);
        if (c.showsBehind) {
            EXPECT_GT(p[0], 100) << "the new background does not show";
            EXPECT_LT(p[2], 20) << "the old background still shows";
        } else {
            EXPECT_EQ(p[0], 0);
            EXPECT_EQ(p[1], 255);
        }
    }
}

}  // namespace hidden_commands_test
