#pragma once
// The game-over panel: freezes what is left of the round, turns to the game-over music and
// shows the round reached, the best round and the points.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Invaders {

class GameManager;

class GameOverUIHandler : public engine::Component {
  public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<GameManager> gameManager;
    engine::Ref<engine::Text> roundText;
    engine::Ref<engine::Text> bestText;
    engine::Ref<engine::Text> scoreText;
    /// Hidden while the panel shows (the HUD's pause button).
    std::vector<engine::Ref<engine::GameObject>> objectsToHide;

    void Show();
    bool shown() const { return m_Shown; }

    void Start() override;

  private:
    bool m_Shown = false;
};

}  // namespace Invaders
