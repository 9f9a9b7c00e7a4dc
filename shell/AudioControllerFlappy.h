#pragma once
// The flappy game's mute button: a sprite in the scene (with a collider) that shrinks while
// pressed and toggles the overall volume when released on it.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
}

namespace shell {

class AudioControllerFlappy : public engine::Component {
  public:
    engine::SpritePtr on;
    engine::SpritePtr off;

    void Awake() override;
    void OnMouseDown() override;
    /// Any release restores the size, so a press dragged off the button leaves it as it was.
    void OnMouseUp() override;
    void OnMouseUpAsButton() override;

  private:
    void Show(bool muted);
    engine::Ref<engine::SpriteRenderer> m_renderer;
};

}  // namespace shell
