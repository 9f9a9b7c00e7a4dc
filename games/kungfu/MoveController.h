#pragma once
// A movement zone: a press on it (or, on the desktop, its arrow key or letter) turns the
// fighter to the zone's side and steps it, and flashes the zone's highlight.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "games/kungfu/Move.h"

namespace engine {
class SpriteRenderer;
}

namespace kungfu {

class MoveController : public engine::Component {
  public:
    MOVE side = MOVE::LEFT;
    /// Seconds the highlight takes to fade out.
    float _fadeInDelta = 0.25f;
    /// Time since scene load until which the highlight is fading.
    float _fadeInDuration = 0;
    engine::Ref<engine::GameObject> _player;
    engine::Ref<engine::SpriteRenderer> _highlight;
    engine::Color _current_color;

    void Start() override;
    void Update() override;
    void OnMouseDown() override;

    /// What a press does.
    void Pressed();
};

}  // namespace kungfu
