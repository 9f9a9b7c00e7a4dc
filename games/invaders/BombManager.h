#pragma once
// The player's bomb stock: a press inside the play area (a tap, or on the desktop a right
// click at the pointer or the B key above the ship) drops a bomb there while a round is being
// played, the ship is alive and the game is not paused. The shop adds bombs; the counter on
// the object tagged "BombUI" shows what is left.
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Invaders {

class GameManager;
class PauseHandler;
class PlayerHealth;
class PlayerItemUI;
class ScreenBounds;

class BombManager : public engine::Component {
  public:
    /// Bombs at the start of a game.
    int initialBombCount = 1;
    /// The bomb's template.
    std::string bombPrefab;
    /// The viewport heights between which a press drops a bomb.
    static constexpr float MIN_VIEWPORT_Y = 0.26f, MAX_VIEWPORT_Y = 0.82f;
    /// Where the B key drops one: this viewport height, straight above the ship.
    static constexpr float KEY_DROP_VIEWPORT_Y = 0.55f;

    /// One more bomb (the shop).
    void IncrementBombCount();
    int bombCount() const { return m_CurrentBombCount; }
    bool canPlaceBombs() const { return m_CanPlaceBombs; }
    /// Whether a press at this viewport point may drop a bomb (the height band and the
    /// screen bounds).
    bool IsPlaceableViewport(engine::Vec2 viewport) const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    /// The screen pixel of a press that began this frame, if any.
    bool PressBegan(engine::Vec2& screen) const;
    void PlaceBomb(engine::Vec3 world);
    void UpdateUI();
    void DisablePlacement() { m_CanPlaceBombs = false; }
    void EnablePlacement() { m_CanPlaceBombs = true; }

    engine::Ref<ScreenBounds> m_Bounds;
    engine::Ref<GameManager> m_GameManager;
    engine::Ref<PlayerItemUI> m_BombUI;
    int m_CurrentBombCount = 0;
    engine::Ref<PlayerHealth> m_Health;
    engine::Ref<PauseHandler> m_GameState;
    bool m_CanPlaceBombs = true;
    engine::ScopedConnection m_DeathSub, m_SpawnSub;
};

}  // namespace Invaders
