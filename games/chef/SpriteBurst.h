#pragma once
// A small particle effect made of sprites: Play() spawns `count` sprites at the object's
// position that fly out, drift, turn, grow or shrink and fade over their lifetime; in Frames
// mode each one also steps through `sprites` in order (an explosion). The sprites are objects
// of their own at the root, so they stay where they were spawned while the emitter moves.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
}

namespace chef {

class SpriteBurst : public engine::Component {
  public:
    enum class Mode {
        Scatter,  // each particle shows one of `sprites`, picked at random
        Frames,   // each particle plays `sprites` in order over its lifetime
    };

    // Settings.
    std::vector<engine::SpritePtr> sprites;
    Mode mode = Mode::Scatter;
    /// Particles per Play().
    int count = 8;
    /// Seconds each particle lives.
    float lifetime = 0.6f;
    /// Launch speed in world units per second (each particle gets 60% to 140% of it).
    float speed = 3;
    /// Width of the launch cone in degrees, centred on straight up (360: all around).
    float spread = 360;
    /// Constant velocity added to every particle (smoke rises), world units per second.
    engine::Vec2 drift;
    /// Scale at birth and at the end of life.
    float startScale = 0.6f;
    float endScale = 0.2f;
    /// Largest turning rate, degrees per second (each particle turns at a random rate up to it).
    float spin = 0;
    /// Where particles start, relative to the object's position (world units).
    engine::Vec2 offset;
    std::string sortingLayerName = "Foreground";
    int sortingOrder = 10;
    engine::Color tint = engine::Color::white();

    /// Spawns one burst.
    void Play();
    /// Particles alive now.
    size_t liveParticles() const;

    void Update() override;
    void OnDestroy() override;

  private:
    struct Particle {
        engine::Ref<engine::GameObject> obj;
        engine::Ref<engine::SpriteRenderer> renderer;
        engine::Vec2 velocity;
        float spin = 0;
        float age = 0;
    };
    std::vector<Particle> m_particles;
};

}  // namespace chef
