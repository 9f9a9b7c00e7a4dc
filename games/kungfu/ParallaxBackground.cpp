/*
 * Moves a backdrop layer by a share of the camera's movement since the previous update, and
 * repositions it near the camera once the gap reaches one sprite width. The stored camera position
 * links one update to the next, so it is refreshed on each pass that finds a camera.
 */
#include "games/kungfu/ParallaxBackground.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace kungfu {

void ParallaxBackground::Start() {
    if (engine::Camera* cam = engine::Camera::main())
        _lastCameraPosition = cam->transform().position();
    // A sprite 1024 pixels wide at 100 pixels per unit gives 10.24. Without a sprite the width
    // stays 0, which turns the repositioning off.
    if (auto* sr = GetComponent<engine::SpriteRenderer>(); sr && sr->sprite)
        _textureUnitSizeX = sr->sprite->rect.width / sr->sprite->pixelsPerUnit;
}

void ParallaxBackground::LateUpdate() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const engine::Vec3 camPos = cam->transform().position();
    const engine::Vec3 delta = camPos - _lastCameraPosition;
    engine::Vec3 pos = transform().position() + delta * parallaxEffectMultiplier;
    _lastCameraPosition = camPos;
    if (_textureUnitSizeX > 0 && std::fabs(camPos.x - pos.x) >= _textureUnitSizeX) {
        // fmod keeps the sign of the dividend.
        pos.x = camPos.x + std::fmod(camPos.x - pos.x, _textureUnitSizeX);
        pos.z = 0;
    }
    transform().SetPosition(pos);
}

}  // namespace kungfu
