/*
 * Execute sets the kick to its full size; Update then places the weapon that far below its
 * starting height and shrinks the kick by returnSpeed per second, stopping at zero.
 */
#include "games/invaders/ShootRecoilImpl.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace Invaders {
using namespace engine;

void ShootRecoilImpl::Awake() {
    if (!weapon) weapon = &gameObject();
    // Only y is used later; x follows this object every frame.
    m_InitialPos = weapon->transform().position();
}

void ShootRecoilImpl::Update() {
    if (m_CurrentRecoil > 0 && weapon) {
        weapon->transform().SetPosition({transform().position().x, m_InitialPos.y - m_CurrentRecoil, 0});
        m_CurrentRecoil = std::max(0.0f, m_CurrentRecoil - Time::deltaTime() * returnSpeed);
    } else {
        transform().SetPosition({transform().position().x, m_InitialPos.y, 0});
    }
}

}  // namespace Invaders
