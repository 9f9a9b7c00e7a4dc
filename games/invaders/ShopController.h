#pragma once
// The shop between rounds. Until items are on sale it is a short break with a button that
// starts the next wave.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

namespace Invaders {

class ShopController : public engine::Component {
  public:
    engine::Ref<engine::GameObject> shopPanel;

    void OpenShop();
    void CloseShop();
    bool isOpen() const { return m_Open; }

    void Start() override;

  private:
    bool m_Open = false;
};

}  // namespace Invaders
