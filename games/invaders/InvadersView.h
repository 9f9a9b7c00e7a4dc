#pragma once
// Camera helpers the game's components share: viewport positions and sprite visibility.
#include "engine/Math.h"

namespace engine {
class SpriteRenderer;
class Camera;
}  // namespace engine

namespace Invaders {

/// The world point in viewport units of the main camera (the point itself without a camera).
engine::Vec3 ToViewport(engine::Vec3 world);
/// The viewport point in world units of the main camera.
engine::Vec3 FromViewport(engine::Vec3 viewport);
/// Whether the renderer draws and its bounds meet the main camera's view.
bool IsVisible(const engine::SpriteRenderer* r);
/// HSV (hue in sixths of the circle, 0..6) to an opaque colour.
engine::Color HsvSixths(float hue, float saturation, float value);

}  // namespace Invaders
