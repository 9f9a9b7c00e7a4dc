#pragma once
// The row of kick results: one image per kick, in kick order, showing a saved or a goal
// picture once that kick is decided.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
}

namespace goalkeeper {

class GoalDisplay : public engine::Component {
  public:
    // Set by the scene.
    engine::SpritePtr SavedImageSprite;
    engine::SpritePtr GoalImageSprite;
    /// One image per kick, first kick first (left to right).
    std::vector<engine::Ref<engine::Image>> GoalStatusImages;

    /// Image `goalNumber` (from 1) shows GoalImageSprite when `goal`, else SavedImageSprite.
    /// A number outside the row is logged and skipped.
    void SetGoalStatus(int goalNumber, bool goal);
};

}  // namespace goalkeeper
