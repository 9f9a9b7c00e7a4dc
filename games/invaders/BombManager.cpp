/*
 * Turns a press into a dropped bomb and keeps the bomb count. Update puts each press through a
 * chain of tests, and only one that passes them all reaches PlaceBomb, which spends a bomb and
 * creates the prefab. Changes of the count are passed on to the item display. The player's death
 * and spawn events reach this component through subscriptions made in OnEnable and dropped in
 * OnDisable.
 */
#include "games/invaders/BombManager.h"

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "games/invaders/GameManager.h"
#include "games/invaders/Invaders.h"
#include "games/invaders/PauseHandler.h"
#include "games/invaders/PlayerHealth.h"
#include "games/invaders/PlayerItemUI.h"
#include "games/invaders/ScreenBounds.h"

namespace Invaders {
using namespace engine;

void BombManager::Awake() {
    if (GameObject* b = GameObject::FindWithTag(Tags::Bounds)) m_Bounds = b->GetComponent<ScreenBounds>();
    if (GameObject* gc = GameObject::FindWithTag(Tags::GameController))
        m_GameManager = gc->GetComponent<GameManager>();
    if (GameObject* ui = GameObject::FindWithTag(Tags::BombUI))
        m_BombUI = ui->GetComponentInChildren<PlayerItemUI>(true);
    m_Health = GetComponent<PlayerHealth>();
    // Falls back to a search of the whole scene, since OnEnable subscribes to nothing without a
    // health component.
    if (!m_Health) m_Health = Engine::Get().FindObjectOfType<PlayerHealth>();
    if (GameObject* ui = GameObject::FindWithTag(Tags::UI)) m_GameState = ui->GetComponent<PauseHandler>();
}

void BombManager::Start() {
    m_CurrentBombCount = initialBombCount;
    UpdateUI();
}

void BombManager::OnEnable() {
    if (!m_Health) return;
    m_DeathSub = m_Health->OnDeath.Subscribe(this, &BombManager::DisablePlacement);
    m_SpawnSub = m_Health->OnSpawn.Subscribe(this, &BombManager::EnablePlacement);
}

void BombManager::OnDisable() {
    m_DeathSub.Disconnect();
    m_SpawnSub.Disconnect();
}

void BombManager::IncrementBombCount() {
    ++m_CurrentBombCount;
    UpdateUI();
}

void BombManager::UpdateUI() {
    if (m_BombUI) m_BombUI->SetItemCount(m_CurrentBombCount);
}

// Takes viewport fractions, not pixels. The height limits are tested here in either case; the
// bounds object, when found, decides the rest.
bool BombManager::IsPlaceableViewport(Vec2 v) const {
    if (v.y < MIN_VIEWPORT_Y || v.y > MAX_VIEWPORT_Y) return false;
    // Without the scene's bounds, the same limits as theirs by default.
    if (ScreenBounds* b = m_Bounds.get()) return b->IsWithinBounds(v);
    return v.x >= ScreenBounds::SCREEN_OFFSET && v.x <= 1 - ScreenBounds::SCREEN_OFFSET;
}

// Writes screen pixels to the argument only when it returns true. The first touch that began wins
// over the mouse and the key.
bool BombManager::PressBegan(Vec2& screen) const {
    for (const Touch& t : Input::touches())
        if (t.phase == TouchPhase::Began) {
            screen = t.position;
            return true;
        }
    // The desktop's extras: a right click at the pointer, or B straight above the ship.
    if (Input::GetMouseButtonDown(1)) {
        screen = Vec2(Input::mousePosition());
        return true;
    }
    if (Input::GetKeyDown(KeyCode::B)) {
        Camera* cam = Camera::main();
        if (!cam) return false;
        // The key has no pointer position, so one is built from the ship's column and a fixed
        // height, then turned into pixels for Update to treat like any other press.
        const Vec3 ship = cam->WorldToViewportPoint(transform().position());
        screen = Vec2(cam->ViewportToScreenPoint({ship.x, KEY_DROP_VIEWPORT_Y, 0}));
        return true;
    }
    return false;
}

void BombManager::Update() {
    if (m_GameState && m_GameState->isPaused) return;
    if (!m_CanPlaceBombs) return;
    Vec2 screen;
    if (!PressBegan(screen)) return;
    if (m_CurrentBombCount < 1) return;
    if (!m_GameManager || !m_GameManager->IsPlaying()) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    // The same point is converted twice: to viewport fractions for the area test, and to world
    // units for the bomb's place.
    const Vec3 viewport = cam->ScreenToViewportPoint({screen.x, screen.y, 0});
    if (!IsPlaceableViewport(Vec2(viewport))) return;
    Vec3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    // Discards the depth from the conversion so the bomb lies at z = 0.
    world.z = 0;
    PlaceBomb(world);
}

void BombManager::PlaceBomb(Vec3 world) {
    --m_CurrentBombCount;
    // Update already refuses a count below 1; this keeps the count from going negative if that
    // test is bypassed.
    if (m_CurrentBombCount < 0) {
        Debug::Log("Used bomb when there was 0 bomb count");
        m_CurrentBombCount = 0;
    }
    UpdateUI();
    Instantiate(bombPrefab, world, {});
}

}  // namespace Invaders
