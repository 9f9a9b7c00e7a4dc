#pragma once
// Fades a user-interface text out after a delay, in real time, and removes it.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Text;
}

namespace Invaders {

class FadeOutText : public engine::Component {
  public:
    float secsToFadeOut = 1;
    float fadeOutTime = 0.5f;

    void Awake() override;
    void Start() override;

  private:
    engine::Routine Run();
    engine::Ref<engine::Text> m_Text;
};

}  // namespace Invaders
