#pragma once
// Keeps a renderer's alpha and its on/off state at its parent renderer's, so an enemy's face
// fades in, flashes, blinks and hides with its body.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class SpriteRenderer;
}

namespace Invaders {

class AlphaFollower : public engine::Component {
  public:
    void Awake() override;
    void LateUpdate() override;

  private:
    engine::Ref<engine::SpriteRenderer> m_Own, m_Parent;
};

}  // namespace Invaders
