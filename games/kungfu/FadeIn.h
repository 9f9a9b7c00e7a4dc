#pragma once
// A white full-screen panel that fades out over the first FadeInDuration seconds of the scene,
// so the scene fades in; then it hides itself.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Image;
}

namespace kungfu {

class FadeIn : public engine::Component {
  public:
    float FadeInDuration = 0.5f;

    engine::Ref<engine::Image> _image;

    void Start() override;
    void Update() override;
};

}  // namespace kungfu
