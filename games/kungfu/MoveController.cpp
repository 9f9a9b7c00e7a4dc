/*
 * Turns a press, by pointer or by key, into a turn and a step of the fighter plus a short flash of
 * the zone. Both inputs go through Pressed, which makes the highlight opaque and sets the time at
 * which its fade ends; Update then lowers the alpha until that time.
 */
#include "games/kungfu/MoveController.h"

#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "games/kungfu/Player.h"

namespace kungfu {

using engine::KeyCode;

void MoveController::Start() {
    _player = engine::GameObject::Find("Player");
    const auto& children = transform().children();
    // The highlight is taken from the last child, so the order of the zone's children matters.
    if (!children.empty())
        _highlight = children.back()->gameObject().GetComponent<engine::SpriteRenderer>();
    if (_highlight) {
        _current_color = _highlight->color;
        _current_color.a = 0;
        _highlight->color = _current_color;
    }
}

void MoveController::OnMouseDown() {
    Pressed();
}

void MoveController::Pressed() {
    if (_player)
        if (auto* p = _player->GetComponent<Player>()) {
            // The direction has to be set before the step, because TriggerMove moves along the
            // direction SetDirection stored. At the floor's end the fighter still turns even
            // though the step is refused.
            p->SetDirection(side);
            p->TriggerMove();
        }
    _current_color.a = 1;
    if (_highlight) _highlight->color = _current_color;
    // Holds an end time, not a length: a press at 10 seconds with a 0.25 second fade gives 10.25.
    _fadeInDuration = engine::Time::timeSinceLevelLoad() + _fadeInDelta;
}

void MoveController::Update() {
    // The desktop's keys press the zones too: Left or A, Right or D.
    const bool key = side == MOVE::LEFT ? engine::Input::GetKeyDown(KeyCode::LeftArrow) ||
                                              engine::Input::GetKeyDown(KeyCode::A)
                                        : engine::Input::GetKeyDown(KeyCode::RightArrow) ||
                                              engine::Input::GetKeyDown(KeyCode::D);
    if (key) Pressed();
    if (engine::Time::timeSinceLevelLoad() < _fadeInDuration) {
        // A frame of 0.05 seconds takes 0.05 / 0.25 = 0.2 off the alpha.
        if (_fadeInDelta > 0) _current_color.a -= engine::Time::deltaTime() / _fadeInDelta;
        if (_highlight) _highlight->color = _current_color;
    }
}

}  // namespace kungfu
