/*
 * Drives a gauge whose horizontal scale shows how far the strikes have filled it. A strike raises
 * the value and tweens the scale towards it, and once the value is full a further strike marks the
 * player's limit break as ready. The flash and the return to the base colour run one after the
 * other, and the player's ready flag turns that single flash into a repeating loop.
 */
#include "games/kungfu/LimitBreak.h"

#include "engine/GameObject.h"
#include "engine/anim/Tween.h"
#include "engine/ui/Image.h"
#include "games/kungfu/Player.h"

namespace kungfu {

using engine::Ease;
using engine::Tween;

LimitBreak::LimitBreak() {
    ExposeOperation("FlashGaugeAnimation", &LimitBreak::FlashGaugeAnimation);
    ExposeOperation("BackToOriginColor", &LimitBreak::BackToOriginColor);
}

void LimitBreak::Start() {
    if (engine::GameObject* o = engine::GameObject::FindWithTag("Player"))
        _player = o->GetComponent<Player>();
    _gauge = GetComponent<engine::Image>();
    if (_gauge) _gaugeColor = _gauge->color;
    Reset();
}

void LimitBreak::Reset() {
    _limitBreakValue = 0;
    engine::Vec3 s = transform().localScale();
    s.x = 0;
    Tween::Scale(&gameObject(), s, 0.5f).SetEase(Ease::InCubic);
}

void LimitBreak::AddHit() {
    // The value grows by 0.05 a strike, so about twenty strikes fill the gauge. The strike that
    // fills it does not set the ready flag; the next one does, through the other branch.
    if (_limitBreakValue < 1) {
        _limitBreakValue += kStep;
        engine::Vec3 s = transform().localScale();
        s.x = _limitBreakValue;
        Tween::Scale(&gameObject(), s, 0.3f).SetEase(Ease::OutQuad);
        FlashGaugeAnimation();
    } else {
        if (_player) _player->IsLimitBreakReady = true;
        FlashGaugeAnimation();
    }
}

void LimitBreak::FlashGaugeAnimation() {
    if (!_gauge) return;
    Tween::Color(this, _gaugeColor, _flashColor, kFlashSeconds,
                 [g = engine::Ref<engine::Image>(_gauge)](engine::Color c) {
                     if (g) g->color = c;
                 })
        .SetEase(Ease::OutQuad)
        .OnComplete([this] { BackToOriginColor(); });
}

void LimitBreak::BackToOriginColor() {
    if (!_gauge) return;
    Tween::Color(this, _gauge->color, _gaugeColor, kFlashSeconds,
                 [g = engine::Ref<engine::Image>(_gauge)](engine::Color c) {
                     if (g) g->color = c;
                 })
        .SetEase(Ease::OutQuad);
    if (_player && _player->IsLimitBreakReady) {
        // Flashes started by later strikes join the one loop instead of adding loops.
        CancelInvoke("FlashGaugeAnimation");
        // The delay equals the length of the return tween, so the next flash starts as the colour
        // settles: one cycle takes about 0.25 seconds.
        Invoke("FlashGaugeAnimation", kFlashSeconds);
    }
}

}  // namespace kungfu
