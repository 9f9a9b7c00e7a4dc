#include "games/invaders/GridStatus.h"

#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "games/invaders/WarpingGrid.h"

namespace Invaders {
using namespace engine;

void GridStatus::Awake() {
    // Each visit to a scene with a switch makes a new one; the one that survived from an
    // earlier scene steps aside, so they do not pile up (nor apply the setting twice).
    if (GridStatus* old = s_current.get(); old && old != this) {
        old->gameObject().SetActive(false);
        Destroy(&old->gameObject());
    }
    s_current = this;
    m_Enabled = PlayerPrefs::GetInt(GRID_KEY, 1) != 0;
    if (Button* b = toggle.get()) b->onClick.Subscribe(this, &GridStatus::Toggle);
    ShowState();
}

void GridStatus::Start() {
    DontDestroyOnLoad(&gameObject());
}

void GridStatus::OnEnable() {
    m_SceneLoaded = Engine::Get().sceneLoaded.Subscribe(this, &GridStatus::OnSceneLoaded);
}

void GridStatus::OnDisable() {
    m_SceneLoaded.Disconnect();
}

void GridStatus::OnSceneLoaded(const std::string&) {
    Apply();
}

void GridStatus::Toggle() {
    SetGridEnabled(!m_Enabled);
}

void GridStatus::SetGridEnabled(bool enabled) {
    m_Enabled = enabled;
    PlayerPrefs::SetInt(GRID_KEY, enabled ? 1 : 0);
    PlayerPrefs::Save();
    ShowState();
    Apply();
}

void GridStatus::Apply() {
    WarpingGrid* grid = WarpingGrid::Instance();
    // A scene without a grid of its own only has the accessor's empty one: nothing to build.
    if (m_Enabled && grid->configured())
        grid->CreateGrid();
    else
        grid->DisableGrid();
}

void GridStatus::ShowState() {
    if (Image* img = toggleImage.get()) {
        const SpritePtr& s = m_Enabled ? onImage : offImage;
        if (s) img->sprite = s;
    }
}

}  // namespace Invaders
