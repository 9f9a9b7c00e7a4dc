// A hold on the headless screen's pixels keeps them as they were drawn while later frames are
// drawn elsewhere: whole frames and partial redraws then show what they would without a hold,
// and the held picture outlives even the renderer.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace screen_hold_test {

using namespace engine;

// A camera over a solid background and one small square that the steps move and tint,
// drawn by two renderers: one whose frames are held, one whose frames are not.
struct Scene {
    Engine eng;
    std::unique_ptr<Renderer> held = Renderer::CreateHeadless(120, 200);
    std::unique_ptr<Renderer> plain = Renderer::CreateHeadless(120, 200);
    Camera* cam = nullptr;
    SpriteRenderer* square = nullptr;
    Scene() {
        auto* go = NewObject("Main Camera");
        go->transform().SetPosition({0, 0, -10});
        cam = go->AddComponent<Camera>();
        cam->backgroundColor = Color(0.1f, 0.2f, 0.3f);
        Bitmap white(8, 8);
        std::memset(white.rgba.data(), 255, white.rgba.size());
        square = NewObject("Square")->AddComponent<SpriteRenderer>();
        square->sprite = Sprite::Create(Texture::FromBitmap(std::move(white)), 8);
    }
    static std::vector<uint8_t> Pixels(const Renderer& r) {
        const Renderer::PixelView v = r.ScreenPixels();
        return {v.data, v.data + static_cast<size_t>(v.pitch) * v.height};
    }
    void Render() {
        held->Render();
        plain->Render();
    }
};

TEST(ScreenHoldTest, HeldPixelsStayAsDrawnWhileLaterFramesShowWhatTheyWould) {
    Scene s;
    std::vector<std::shared_ptr<const void>> holds;
    std::vector<std::vector<uint8_t>> heldPictures;
    std::vector<const uint8_t*> heldAt;
    // Each step: a whole frame (the background changes), or a partial one (the square moves).
    for (int step = 0; step < 6; ++step) {
        if (step % 2 == 0)
            s.cam->backgroundColor = Color(0.1f * step, 0.5f, 0.2f);
        else
            s.square->transform().SetPosition({0.3f * step, -0.2f * step, 0});
        s.square->color = Color(1, 1 - 0.1f * step, 0.5f, 1);
        s.Render();
        ASSERT_EQ(Scene::Pixels(*s.held), Scene::Pixels(*s.plain)) << "step " << step;
        holds.push_back(s.held->HoldScreen());
        ASSERT_TRUE(holds.back());
        heldPictures.push_back(Scene::Pixels(*s.held));
        heldAt.push_back(s.held->ScreenPixels().data);
    }
    EXPECT_EQ(s.held->framesDrawn(), 6);
    for (size_t i = 0; i < holds.size(); ++i)
        EXPECT_EQ(std::memcmp(heldAt[i], heldPictures[i].data(), heldPictures[i].size()), 0)
            << "held frame " << i << " changed after the renderer moved on";
    // Let go, the memory first held is drawn in again and shows what it should.
    holds.clear();
    for (int step = 0; step < 3; ++step) {
        s.square->transform().SetPosition({-1.0f + step, 1, 0});
        s.Render();
        EXPECT_EQ(Scene::Pixels(*s.held), Scene::Pixels(*s.plain)) << "after, step " << step;
    }
    // A hold outlives its renderer.
    std::shared_ptr<const void> last = s.held->HoldScreen();
    const std::vector<uint8_t> picture = Scene::Pixels(*s.held);
    const uint8_t* at = s.held->ScreenPixels().data;
    s.held.reset();
    EXPECT_EQ(std::memcmp(at, picture.data(), picture.size()), 0);
}

}  // namespace screen_hold_test
