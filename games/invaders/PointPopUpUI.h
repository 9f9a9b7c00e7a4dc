#pragma once
// The point display: each collected particle is a point for the scene's Score.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Invaders {

class Score;

class PointPopUpUI : public engine::Component {
  public:
    engine::Ref<Score> score;

    /// One point, earned at `position` (world units).
    void ShowAtPosition(engine::Vec3 position);
    /// A message at `position`; shown in the log until the pop-up display exists.
    void ShowTextAtPosition(const std::string& text, engine::Vec2 position);
    int shownPoints() const { return m_Shown; }

  private:
    int m_Shown = 0;
};

}  // namespace Invaders
