#pragma once
// The flash a bomb leaves where it went off: it swells from `startScale` to `endScale` over
// `seconds` while it fades out, then removes its object.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class SpriteRenderer;
}

namespace Invaders {

class BlastFlash : public engine::Component {
  public:
    float startScale = 0.3f;
    float endScale = 2.5f;
    /// Length of the flash.
    float seconds = 0.35f;

    void Awake() override;
    void Update() override;

  private:
    engine::Ref<engine::SpriteRenderer> m_Renderer;
    float m_Elapsed = 0;
};

}  // namespace Invaders
