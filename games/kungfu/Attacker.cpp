/*
 * Drives a walking enemy that alternates between approach and knock-back. Start gathers the
 * references, and Update either slides the enemy along _moveDir until _moveEndTime or turns it
 * towards the object named Her and walks. Trigger contacts feed the flags Update reads: touching
 * Her sets _IsCapturing, which holds the walk, and touching a Player with a different side calls
 * TriggerPush, which deals damage and clears _IsMoving. Once the main game has ended, Update and
 * new contacts do nothing.
 */
#include "games/kungfu/Attacker.h"

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "games/kungfu/Health.h"
#include "games/kungfu/Her.h"
#include "games/kungfu/MainGame.h"
#include "games/kungfu/Player.h"

namespace kungfu {

using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vec3;

namespace {

SpriteRenderer* KungFuTaggedRenderer(GameObject& root, std::string_view tag) {
    for (SpriteRenderer* sr : root.GetComponentsInChildren<SpriteRenderer>(true))
        if (sr->gameObject().CompareTag(tag)) return sr;
    return nullptr;
}

}  // namespace

void Attacker::Start() {
    // Kinematic, so that gravity and forces do not compete with the positions set in Update.
    if (!GetComponent<engine::Rigidbody2D>())
        gameObject().AddComponent<engine::Rigidbody2D>()->bodyType =
            engine::RigidbodyType2D::Kinematic;
    _her = GameObject::Find("Her");
    if (GameObject* o = GameObject::Find("Player")) _player = o->GetComponent<Player>();
    if (GameObject* o = GameObject::FindWithTag("MainGame"))
        _mainGame = o->GetComponent<MainGame>();
    _anim = GetComponentInChildren<engine::Animator>();
    _spriteRenderer = KungFuTaggedRenderer(gameObject(), "Body");
    _healthBar = KungFuTaggedRenderer(gameObject(), "HealthBar");
    _health = GetComponent<Health>();
    // The hit points found now become the full length of the health bar, so Health must hold its
    // starting value by this time.
    _maxHitPoint = _health ? _health->HitPoint : 0;
}

bool Attacker::Ended() const {
    return _mainGame && _mainGame->IsGameEnd;
}

void Attacker::Update() {
    if (Ended()) return;
    const float now = engine::Time::timeSinceLevelLoad();
    const float dt = engine::Time::deltaTime();
    Vec3 pos = transform().position();
    if (!_IsMoving && now <= _moveEndTime) {
        // One frame covers at most kPushSpeed * dt: at a dt of 0.02 that is 0.14 units, even
        // though the target lies pushMult away.
        transform().SetPosition(Vec3::MoveTowards(pos, pos + _moveDir * pushMult, kPushSpeed * dt));
        return;
    }
    _IsMoving = true;
    // Tested after the knock-back branch, so a push still moves an attacker that is touching Her.
    if (_IsCapturing) return;
    if (_her) {
        // _moveDir is set again on each walking frame because TriggerPush overwrites it; an equal
        // x counts as left.
        if (_her->transform().position().x <= pos.x) {
            side = MOVE::LEFT;
            _moveDir = {-1, 0, 0};
            Player::Mirror(_spriteRenderer.get(), true);
        } else {
            side = MOVE::RIGHT;
            _moveDir = {1, 0, 0};
            Player::Mirror(_spriteRenderer.get(), false);
        }
    }
    transform().SetPosition(pos + _moveDir * (_walkSpeed * dt));
}

void Attacker::OnTriggerEnter2D(engine::Collider2D& other) {
    Touching(other);
}
void Attacker::OnTriggerStay2D(engine::Collider2D& other) {
    Touching(other);
}

void Attacker::Touching(engine::Collider2D& other) {
    // Contacts can still arrive after destruction was requested, and must not push or damage the
    // attacker again.
    if (Ended() || gameObject().destroyRequested()) return;
    GameObject& o = other.gameObject();
    if (Player* p = o.GetComponentInParent<Player>()) {
        // Facing each other; with the same side the attacker walks on.
        if (side != p->side) TriggerPush(&p->gameObject());
    } else if (o.GetComponentInParent<Her>()) {
        _IsCapturing = true;
    }
}

void Attacker::OnTriggerExit2D(engine::Collider2D& other) {
    if (other.gameObject().GetComponentInParent<Her>()) _IsCapturing = false;
}

void Attacker::TriggerPush(GameObject* pusher) {
    if (!pusher) return;
    // A pusher at x 2 sends an attacker at x 3 to the right; an equal x also pushes right.
    _moveDir = pusher->transform().position().x <= transform().position().x ? Vec3{1, 0, 0}
                                                                            : Vec3{-1, 0, 0};
    _IsMoving = false;
    // A push during a knock-back sets a new end time instead of adding to the old one.
    _moveEndTime = engine::Time::timeSinceLevelLoad() + kPushSeconds;
    if (_health) _health->DealDamage(kPushDamage);
    // A zero maximum would divide by zero below. With a maximum of 100 and 80 left, the bar's x
    // scale becomes 0.8.
    if (_healthBar && _health && _maxHitPoint > 0) {
        Vec3 s = _healthBar->transform().localScale();
        s.x = _health->HitPoint / _maxHitPoint;
        _healthBar->transform().SetLocalScale(s);
    }
    TintAttacked();
    if (_anim) _anim->SetTrigger("TriggerHit");
}

void Attacker::TintAttacked() {
    if (!_spriteRenderer) return;
    // A flash still under way ends first (back at its start colour), so flashes never stack
    // up into a lasting tint.
    engine::Tween::Cancel(&_spriteRenderer->gameObject(), true);
    engine::Tween::Color(&_spriteRenderer->gameObject(), engine::Color{1, 0, 0, 0.9f}, 0.25f)
        .SetEase(engine::Ease::InOutCubic)
        .SetLoops(2, engine::LoopType::Yoyo);
}

}  // namespace kungfu
