#pragma once
// The player's background-grid setting: on or off, kept under "GridStatus" in the preference
// store (on when absent). The object survives scene loads and, after each load, builds the
// new scene's grid when on or drops it when off. Its switch (a button whose picture shows the
// state) changes the setting, stores it and applies it at once.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace Invaders {

class GridStatus : public engine::Component {
  public:
    /// The on/off switch (optional); pressing it calls Toggle().
    engine::Ref<engine::Button> toggle;
    /// The switch's picture, showing `onImage` while the grid is on, `offImage` while off.
    engine::Ref<engine::Image> toggleImage;
    engine::SpritePtr onImage, offImage;
    /// Preference key; 1 on, 0 off.
    static constexpr const char* GRID_KEY = "GridStatus";

    /// Stores `enabled` (1 or 0), shows it on the switch and applies it to the scene's grid:
    /// rebuilt from rest when on, its lines destroyed when off.
    void SetGridEnabled(bool enabled);
    /// The switch's handler: flips the setting.
    void Toggle();
    /// Whether the grid is switched on.
    bool gridEnabled() const { return m_Enabled; }
    /// The live switch object (the newest; an older one from an earlier scene gives way).
    static GridStatus* Current() { return s_current.get(); }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnSceneLoaded(const std::string& scene);
    void Apply();
    void ShowState();

    bool m_Enabled = true;
    engine::ScopedConnection m_SceneLoaded;
    static inline engine::Ref<GridStatus> s_current;
};

}  // namespace Invaders
