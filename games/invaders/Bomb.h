#pragma once
// A dropped bomb. Until bombs can be placed and set off it only keeps its paused state, so
// the manager can already pause and resume every bomb of a round.
#include "engine/Component.h"

namespace Invaders {

class Bomb : public engine::Component {
  public:
    void Pause() { m_Paused = true; }
    void Resume() { m_Paused = false; }
    bool paused() const { return m_Paused; }

  private:
    bool m_Paused = false;
};

}  // namespace Invaders
