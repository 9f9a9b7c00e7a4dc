/*
 * Walks right at walkSpeed while the player is more than kFollowGap ahead, and drives the walk
 * animation from the same test. Trigger contacts with an attacker set walkSpeed to 0 and start the
 * warning. Update undoes both on a frame in which no child of "Attackers" is near.
 */
#include "games/kungfu/Her.h"

#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider2D.h"
#include "games/kungfu/Attacker.h"
#include "games/kungfu/MainGame.h"
#include "games/kungfu/WarningHUD.h"

namespace kungfu {

using engine::GameObject;

void Her::Start() {
    // Keeps the speed that Update puts back after a touch has set walkSpeed to 0.
    _originalWalkSpeed = walkSpeed;
    _playerObject = GameObject::Find("Player");
    _anim = GetComponentInChildren<engine::Animator>();
    if (GameObject* o = GameObject::Find("WarningHUD")) _warningHUD = o->GetComponent<WarningHUD>();
    if (GameObject* o = GameObject::FindWithTag("MainGame"))
        _mainGame = o->GetComponent<MainGame>();
    _attackers = GameObject::Find("Attackers");
}

void Her::Update() {
    if (!_mainGame || _mainGame->IsGameEnd) return;
    engine::Vec3 pos = transform().position();
    if (_playerObject && _playerObject->transform().position().x - pos.x > kFollowGap) {
        if (_anim && !_anim->GetBool("BoolHerWalk")) _anim->SetBool("BoolHerWalk", true);
        pos.x += walkSpeed * engine::Time::deltaTime();
        transform().SetPosition(pos);
    } else if (_anim && _anim->GetBool("BoolHerWalk")) {
        _anim->SetBool("BoolHerWalk", false);
    }

    bool close = false;
    if (_attackers) {
        for (engine::Transform* child : _attackers->transform().children()) {
            const engine::Vec3 d = child->position() - pos;
            // Comparing squares avoids a root: 0.1 stands for a distance of about 0.32 units.
            if (d.x * d.x + d.y * d.y < kCaptureSqrDistance) {
                close = true;
                break;
            }
        }
    }
    if (!close) {
        if (_warningHUD) _warningHUD->StopWarning();
        walkSpeed = _originalWalkSpeed;
    }
}

void Her::OnTriggerEnter2D(engine::Collider2D& other) {
    Touched(other);
}
void Her::OnTriggerStay2D(engine::Collider2D& other) {
    Touched(other);
}

void Her::Touched(engine::Collider2D& other) {
    if (!_mainGame || _mainGame->IsGameEnd) return;
    // The collider may sit on a child of the attacker, so the search goes up through the parents.
    if (!other.gameObject().GetComponentInParent<Attacker>()) return;
    if (_warningHUD) _warningHUD->StartWarning();
    walkSpeed = 0;
    if (_anim) _anim->SetTrigger("TriggerHurt");
}

}  // namespace kungfu
