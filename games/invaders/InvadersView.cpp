/*
 * Converts points between world and viewport space, tests sprites against the view, and turns hues
 * and directions into colours and names. The main camera is looked up on each call; without one
 * the conversions return their input and the visibility test fails.
 */
#include "games/invaders/InvadersView.h"

#include <cmath>

#include "engine/GameObject.h"
#include "games/invaders/Invaders.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace Invaders {
using namespace engine;

Vec3 ToViewport(Vec3 world) {
    Camera* cam = Camera::main();
    return cam ? cam->WorldToViewportPoint(world) : world;
}

Vec3 FromViewport(Vec3 viewport) {
    Camera* cam = Camera::main();
    return cam ? cam->ViewportToWorldPoint(viewport) : viewport;
}

bool IsVisible(const SpriteRenderer* r) {
    if (!r || !r->isActiveAndEnabled() || !r->sprite) return false;
    Camera* cam = Camera::main();
    if (!cam) return false;
    const Rect b = r->bounds();
    const Vec3 lo = cam->WorldToViewportPoint({b.x, b.y, 0});
    const Vec3 hi = cam->WorldToViewportPoint({b.x + b.width, b.y + b.height, 0});
    // This tests overlap, not containment: a sprite half off the screen still counts, as does one
    // just touching an edge at 0 or 1.
    return hi.x >= 0 && lo.x <= 1 && hi.y >= 0 && lo.y <= 1;
}

Color HsvSixths(float h, float s, float v) {
    // Wraps any hue, negative ones too: -1 becomes 5. Hue 1.5 at full saturation and value then
    // gives i = 1, f = 0.5 and the colour {0.5, 1, 0}.
    h = std::fmod(std::fmod(h, 6.0f) + 6.0f, 6.0f);
    const int i = static_cast<int>(h) % 6;
    const float f = h - std::floor(h);
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0: return {v, t, p, 1};
        case 1: return {q, v, p, 1};
        case 2: return {p, v, t, 1};
        case 3: return {p, q, v, 1};
        case 4: return {t, p, v, 1};
        default: return {v, p, q, 1};
    }
}

const char* ToString(MovementDirection d) {
    switch (d) {
        case MovementDirection::Up: return "Up";
        case MovementDirection::Left: return "Left";
        case MovementDirection::Down: return "Down";
        case MovementDirection::Right: return "Right";
    }
    return "Unknown";
}

}  // namespace Invaders
