#pragma once
// The pips of one shop item, lit one by one as it is bought.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Image;
}

namespace Invaders {

class PointsImages : public engine::Component {
  public:
    /// The pips in lighting order.
    std::vector<engine::Ref<engine::Image>> images;

    int GetNumberEnabled() const;
    /// Lights the next pip (nothing once all are lit).
    void EnableNextPointImage();
    /// Unlights the last `numToDisable` lit pips (a warning, and nothing, when fewer are lit).
    void DisableImages(int numToDisable);

    void Awake() override;

  private:
    int m_CurrentImage = 0;
    bool m_AllEnabled = false;
};

}  // namespace Invaders
