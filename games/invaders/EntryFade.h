#pragma once
// The entry fade that every mover runs when its round begins it: the sprite's alpha follows a
// smooth step from 0 to maxAlpha over ROUND_BEGIN_TIME, then the collider is switched on and
// `done` runs.
#include <functional>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class SpriteRenderer;
class Collider2D;
}  // namespace engine

namespace Invaders {

/// Hides an enemy before its round begins: alpha 0, collider off.
void HideForEntry(engine::SpriteRenderer* sprite, engine::Collider2D* collider);
/// The fade routine, measured from `startTime` (Time::time()).
engine::Routine EntryFade(engine::Ref<engine::SpriteRenderer> sprite,
                          engine::Ref<engine::Collider2D> collider, float startTime,
                          float maxAlpha, std::function<void()> done);

}  // namespace Invaders
