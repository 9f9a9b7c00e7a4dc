/*
 * Extends a background sideways by cloning a tile when the camera nears an edge with no neighbour.
 * Update finds the camera, drops a tile left far behind, then tests the two sides. The flags on
 * both tiles record the shared edge, so neither builds over the other.
 */
#include "games/ninja/Tiling.h"

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace ninja {

using engine::Vec3;

void Tiling::Awake() {
    cam = engine::Camera::main();
}

void Tiling::Start() {
    if (auto* sr = GetComponent<engine::SpriteRenderer>()) spriteWidth = sr->bounds().width;
}

void Tiling::Update() {
    if (!cam) cam = engine::Camera::main();
    if (!cam) return;
    const float camX = cam->transform().position().x;
    const float x = transform().position().x;
    // The difference is signed, so a tile to the right of the camera is kept at any distance.
    if (camX - x > kBehindLimit) {
        engine::Destroy(&gameObject());
        return;
    }
    if (hasLeft && hasRight) return;
    // Half the view's width.
    const float e = cam->orthographicSize * cam->effectiveAspect();
    // With x 0, width 20, half view 5 and offset 2, the right edge value is 5 and the copy is made
    // from camera x 3.
    const float rightEdge = x + spriteWidth / 2 - e;
    const float leftEdge = x - spriteWidth / 2 + e;
    if (camX >= rightEdge - offsetX && !hasRight) {
        NewPlatformer(1);
        hasRight = true;
    } else if (camX <= leftEdge - offsetX && !hasLeft) {
        NewPlatformer(-1);
        hasLeft = true;
    }
}

void Tiling::NewPlatformer(int dir) {
    // A tile without width would copy itself onto itself every frame.
    if (spriteWidth <= 0) return;
    engine::Transform* parent = transform().parent();
    engine::GameObject* copy = engine::Instantiate(gameObject(), parent);
    if (!copy) return;
    const Vec3 p = transform().position();
    copy->transform().SetPosition({p.x + spriteWidth * static_cast<float>(dir), p.y, p.z});
    copy->transform().SetEulerAngles(transform().eulerAngles());
    if (reverseScale) {
        Vec3 s = copy->transform().localScale();
        s.x = -s.x;
        copy->transform().SetLocalScale(s);
    }
    // The copy marks the side facing this tile as taken; otherwise it would clone back onto it.
    auto* t = copy->GetComponent<Tiling>();
    if (!t) return;
    if (dir >= 1)
        t->hasLeft = true;
    else
        t->hasRight = true;
}

}  // namespace ninja
