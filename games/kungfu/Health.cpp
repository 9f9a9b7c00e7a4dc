/*
 * Subtracts damage from hit points and, on the call that brings them to 0 or below, runs the
 * defeat once: sound, effect, soul, then destruction of the object.
 */
#include "games/kungfu/Health.h"

#include "engine/Engine.h"
#include "games/kungfu/Attacker.h"
#include "games/kungfu/AudioControllerKungFu.h"
#include "games/kungfu/Soul.h"

namespace kungfu {

using engine::GameObject;

void Health::Start() {
    if (GameObject* o = GameObject::Find("AudioControllerKungFu"))
        audioController = o->GetComponent<AudioControllerKungFu>();
}

bool Health::DealDamage(float damage) {
    if (m_defeated) return false;
    HitPoint -= damage;
    if (HitPoint > 0) return false;
    m_defeated = true;
    if (audioController) audioController->PlayEnemyDefeatSound();
    // The effect and the soul are both placed at this object's position, so they are made before
    // it is destroyed.
    AllocateDieFX();
    AllocateSoul();
    DestroyObject();
    return true;
}

void Health::AllocateDieFX() {
    if (FX_Die.empty()) return;
    if (GameObject* fx = engine::Instantiate(FX_Die, transform().position()))
        engine::Destroy(fx, kFxDieLifetime);
}

void Health::AllocateSoul() {
    if (SoulPrefab.empty()) return;
    GameObject* o = engine::Instantiate(SoulPrefab, transform().position());
    if (!o) return;
    if (auto* soul = o->GetComponent<Soul>()) {
        const Attacker* a = GetComponent<Attacker>();
        // Without an Attacker on the same object the soul is worth 1.
        soul->SetSoulPoint(a ? a->SoulPoint : 1);
    }
}

void Health::DestroyObject() {
    engine::Destroy(&gameObject());
}

}  // namespace kungfu
