/*
 * Turns, steps and strikes for the fighter. SetDirection stores the facing that the other actions
 * rely on: TriggerMove steps along it within limits Start derives from the floor sprite, and a
 * trigger contact becomes a strike only if the attacker's side differs from it. A strike starts
 * the attack animation, feeds the limit-break gauge, and adds an effect and a sound. Once the
 * match has ended, turning, stepping and striking do nothing.
 */
#include "games/kungfu/Player.h"

#include <cmath>
#include <sstream>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "games/kungfu/Attacker.h"
#include "games/kungfu/AudioControllerKungFu.h"
#include "games/kungfu/LimitBreak.h"
#include "games/kungfu/MainGame.h"

namespace kungfu {

using engine::GameObject;
using engine::Vec3;

void Player::Start() {
    _BG_Object = GameObject::FindWithTag("GameMapController");
    if (_BG_Object)
        if (auto* sr = _BG_Object->GetComponent<engine::SpriteRenderer>()) _BG_Sprite = sr->sprite;
    _spriteRenderer = GetComponentInChildren<engine::SpriteRenderer>();
    _anim = GetComponentInChildren<engine::Animator>();
    if (GameObject* o = GameObject::FindWithTag("LimitBreak"))
        _limitBreak = o->GetComponent<LimitBreak>();
    if (GameObject* o = GameObject::FindWithTag("MainGame"))
        _mainGame = o->GetComponent<MainGame>();
    if (GameObject* o = GameObject::FindWithTag("AudioControllerKungFu"))
        _audioController = o->GetComponent<AudioControllerKungFu>();

    if (_BG_Object && _BG_Sprite) {
        // The sprite's own bounds (about its pivot), scaled and placed like the floor object.
        const engine::Sprite& s = *_BG_Sprite;
        const float minX = -s.pivot.x * s.rect.width / s.pixelsPerUnit;
        const float maxX = (1 - s.pivot.x) * s.rect.width / s.pixelsPerUnit;
        const float scaleX = _BG_Object->transform().localScale().x;
        const float x = _BG_Object->transform().position().x;
        // With a centred pivot, 1000 pixels at 100 per unit span -5 to 5; scale 2 and x 17 make
        // that 7 to 27, and a moveOffset of 1 leaves 8 to 26.
        _minXMove = minX * scaleX + x + moveOffset;
        _maxXMove = maxX * scaleX + x - moveOffset;
    } else {
        engine::Debug::Log("kungfu: no floor (tag GameMapController): the fighter cannot step");
    }
    std::ostringstream line;
    line << "max is " << _maxXMove;
    engine::Debug::Log(line.str());
    // Applies the initial side to the sprite and the move direction, so it has to follow the
    // renderer lookup.
    SetDirection(side);
}

bool Player::Ended() const {
    // With no match manager found, the match counts as still running.
    return _mainGame && _mainGame->IsGameEnd;
}

void Player::Mirror(engine::SpriteRenderer* sr, bool mirrored) {
    if (!sr) return;
    Vec3 s = sr->transform().localScale();
    // Taking the absolute value first makes repeated calls harmless: the sign depends on the
    // argument alone, and the scale's size is kept.
    s.x = mirrored ? -std::fabs(s.x) : std::fabs(s.x);
    sr->transform().SetLocalScale(s);
}

void Player::SetDirection(MOVE inSide) {
    if (Ended()) return;
    _playerMoveDir = inSide == MOVE::RIGHT ? Vec3{1, 0, 0} : Vec3{-1, 0, 0};
    Mirror(_spriteRenderer.get(), inSide == MOVE::RIGHT);
    side = inSide;
}

bool Player::CanPlayerMove(Vec3 targetPos) const {
    // Both limits are exclusive, so a target exactly on one is refused.
    return _minXMove < targetPos.x && targetPos.x < _maxXMove;
}

void Player::TriggerMove() {
    if (Ended()) return;
    Vec3 target = transform().position();
    target.x += _playerMoveDir.x * speed;
    // A step that would pass a limit is dropped whole, not shortened. The check comes before the
    // cancel below, so a refused press leaves a running step to finish.
    if (!CanPlayerMove(target)) return;
    // A press during a step starts the next step from where the fighter is now.
    engine::Tween::Cancel(&gameObject());
    engine::Tween::Move(&gameObject(), target, kStepSeconds).SetEase(engine::Ease::InOutCubic);
}

void Player::OnTriggerEnter2D(engine::Collider2D& other) {
    if (Ended()) return;
    // The search goes up through the parents, so the collider may sit on a child of the attacker.
    Attacker* attacker = other.gameObject().GetComponentInParent<Attacker>();
    if (!attacker) return;
    // Equal sides mean both face the same way, so the fighter is not turned towards this attacker
    // and no strike follows.
    if (side == attacker->side) {
        engine::Debug::Log("*****same side");
        return;
    }
    if (side == MOVE::RIGHT) {
        if (_anim) _anim->SetTrigger("TriggerAttack");
    } else {
        Mirror(_spriteRenderer.get(), false);
        if (_anim) _anim->SetTrigger("TriggerAttackLeft");
    }
    if (_limitBreak) _limitBreak->AddHit();
    AllocateFXAttack(&attacker->gameObject());
    if (_audioController) _audioController->PlayAttackSound();
}

void Player::AllocateFXAttack(GameObject* Attackee) {
    if (!Attackee || FX_Attack.empty()) return;
    const Vec3 a = Attackee->transform().position();
    // Shifts the effect from the attacker's position in the direction the fighter faces: to the
    // right for RIGHT, to the left for LEFT.
    const Vec3 at{a.x + _playerMoveDir.x * kFxAttackOffset, a.y, a.z};
    if (GameObject* fx = engine::Instantiate(FX_Attack, at)) engine::Destroy(fx, kFxAttackLifetime);
}

}  // namespace kungfu
