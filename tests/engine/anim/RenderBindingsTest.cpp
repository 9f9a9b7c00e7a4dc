/*
 * Runs one colour tween and one sprite-and-colour clip against sprite renderers, text meshes, UI
 * images and UI texts, then reads the components' own fields. Tweens need frames to advance; the
 * clip is sampled directly on the object.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Tween.h"
#include "engine/anim/TweenSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

// Tweens and clips reach the engine's own coloured components without any registration.
TEST(RenderBindingsTest, ColourAndSpriteReachRenderersAndUi) {
    Engine eng;
    // The system has to be present before the first tween is made, or the tween never becomes
    // active.
    eng.AddSubsystem(std::make_unique<TweenSystem>());
    auto* sr = NewObject("Sprite")->AddComponent<SpriteRenderer>();
    auto* img = NewObject("Image")->AddComponent<Image>();
    auto* txt = NewObject("Text")->AddComponent<Text>();
    auto* mesh = NewObject("Mesh")->AddComponent<TextMesh>();
    for (Component* c : std::initializer_list<Component*>{sr, img, txt, mesh})
        EXPECT_TRUE(Tween::Color(&c->gameObject(), Color(0, 0, 0, 0), 1).IsActive()) << c->name();
    // After 0.6 s of a one-second fade from 1 to 0, each channel is at 0.4.
    eng.RunFrames(6, 0.1);
    EXPECT_NEAR(sr->color.r, 0.4f, 1e-4f);
    EXPECT_NEAR(img->color.a, 0.4f, 1e-4f);
    EXPECT_NEAR(txt->color.g, 0.4f, 1e-4f);
    EXPECT_NEAR(mesh->color.b, 0.4f, 1e-4f);

    auto a = std::make_shared<Sprite>(), b = std::make_shared<Sprite>();
    AnimationClip flip("flip", 1);
    flip.Sprite(0, a).Sprite(0.5f, b).Color(0, Color::red()).Color(1, Color::blue());
    // At 0.75 s the sprite key at 0.5 has passed and blue is 0.75; at 0.25 s the first sprite
    // still shows and red is 0.75.
    flip.Sample(sr->gameObject(), 0.75f);
    flip.Sample(img->gameObject(), 0.25f);
    EXPECT_EQ(sr->sprite, b);
    EXPECT_EQ(img->sprite, a);
    EXPECT_NEAR(sr->color.b, 0.75f, 1e-5f);
    EXPECT_NEAR(img->color.r, 0.75f, 1e-5f);
}
