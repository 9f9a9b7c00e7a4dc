#pragma once
// The ship's extra guns, switched on one by one by the shop.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

namespace Invaders {

class PlayerShootModules : public engine::Component {
  public:
    /// Gun module objects in the order the shop adds them.
    std::vector<engine::Ref<engine::GameObject>> shootModules;

    /// At least one module is still off.
    bool IsActionable() const { return GetNumberOfActionableModules() > 0; }
    int GetNumberOfActionableModules() const;
    /// Switches on the next module that is off (nothing when all are on).
    void EnableNewModule();

    void Start() override;

  private:
    int m_CurrentModuleIndex = 0;
};

}  // namespace Invaders
