#pragma once
// One rising pop-up text in the world ("1", "DOUBLE SHOT"): shown at a point, it fades in
// steps and keeps rising until it is used again.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class TextMesh;
}

namespace Invaders {

class PointsText : public engine::Component {
  public:
    /// World units per second upwards.
    float moveSpeed = 1.2f;

    void Show(engine::Vec3 position);
    void SetScore(int score) { SetText(std::to_string(score)); }
    void SetText(const std::string& text);
    std::string text() const;
    float alpha() const;

    void Awake() override;
    void Update() override;

  private:
    engine::Routine Fade();

    engine::Ref<engine::TextMesh> m_TextMesh;
    engine::Color m_InitialColour = engine::Color::white();
    engine::Coroutine m_Fade;
};

}  // namespace Invaders
