#pragma once
// A dropped bomb: its fuse burns for `secsToExplode` seconds while it flashes through its
// colours ever faster (a sound with every change), then it blows up: every enemy or black hole
// with a BombListener inside `radius` takes `damage`, on screen or not, the camera shakes, the
// grid is pushed outwards and collectable sparks fly. The game manager pauses and resumes it.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "games/invaders/ParticleSettings.h"

namespace engine {
class AudioClip;
class SpriteRenderer;
}  // namespace engine

namespace Invaders {

class AudioPlayer;
class CameraShake;

class Bomb : public engine::Component {
  public:
    using ClipPtr = std::shared_ptr<const engine::AudioClip>;
    ClipPtr audioToPlayOnExplode, audioToPlayOnFlash;
    /// Damage to each enemy in range.
    int damage = 1;
    /// Blast radius in world units.
    float radius = 2.5f;
    /// Fuse length in seconds.
    float secsToExplode = 5;
    /// The flash colours, shown in turn.
    std::vector<engine::Color> colors;
    /// A template left where the bomb went off (its flash); none when empty.
    std::string blastPrefab;
    /// How fast the flashing speeds up.
    static constexpr float FLASH_OFFSET = 10;
    static constexpr int NUM_OF_PARTICLES_ON_DEATH = 20;
    /// Camera shake of the blast: seconds and magnitude.
    static constexpr float SHAKE_SECONDS = 0.2f, SHAKE_MAGNITUDE = 0.5f;
    /// Grid push of the blast (its radius is `radius` times this).
    static constexpr float GRID_FORCE = 15, GRID_RADIUS_MULTIPLIER = 1.5f;

    /// Stops the fuse and the flashing.
    void Pause() { m_Paused = true; }
    /// Lets them run on from where they stopped.
    void Resume() { m_Paused = false; }
    bool paused() const { return m_Paused; }
    /// The index of the colour shown (-1 before the first frame).
    int shownColour() const { return m_PreviousColour; }
    /// Fuse seconds burnt so far.
    float fuseTime() const { return m_CurrentTime; }
    bool exploded() const { return m_Exploded; }

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void Explode();
    void SpawnParticles(engine::Color colour);

    static inline engine::Ref<AudioPlayer> m_Audio;
    static inline engine::Ref<CameraShake> m_Shake;
    int m_PreviousColour = -1;
    engine::Ref<engine::SpriteRenderer> m_Renderer;
    float m_CurrentColour = 0;
    float m_CurrentTime = 0;
    bool m_ShouldUpdate = false;
    bool m_Paused = false;
    bool m_Exploded = false;
    ParticleSettings m_CachedState;
};

}  // namespace Invaders
