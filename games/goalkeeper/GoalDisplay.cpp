/*
 * Puts a kick's outcome in the result row by swapping one image's sprite, turning the kick number,
 * which counts from 1, into an index from 0.
 */
#include "games/goalkeeper/GoalDisplay.h"

#include <string>

#include "engine/Debug.h"
#include "engine/ui/Image.h"

namespace goalkeeper {

void GoalDisplay::SetGoalStatus(int goalNumber, bool goal) {
    if (goalNumber < 1 || goalNumber > static_cast<int>(GoalStatusImages.size())) {
        engine::Debug::Log("GoalDisplay: no image for kick " + std::to_string(goalNumber));
        return;
    }
    engine::Image* img = GoalStatusImages[static_cast<size_t>(goalNumber - 1)].get();
    if (!img) return;
    img->sprite = goal ? GoalImageSprite : SavedImageSprite;
}

}  // namespace goalkeeper
