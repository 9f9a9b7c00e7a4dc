#pragma once
// The jet-pack flyer: a tap on empty screen (or Space) kicks it upwards, gravity pulls it
// down, its burners burn while it rises and its figure tilts with its climb. A "Score" trigger
// adds a point; touching a "Finish" part crashes it. Its object carries a Rigidbody2D, its
// colliders and an AudioSource.
#include <array>
#include <memory>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Rigidbody2D;
}  // namespace engine

namespace flappy {

class GameManagerFlappy;

class PlayerScriptFlappy : public engine::Component {
  public:
    /// Degrees per frame of tilt per unit of RotateUpSpeed / RotateDownSpeed.
    static constexpr float kTiltStep = 3.0f;
    /// The tilt's range, degrees.
    static constexpr float kMinTilt = -5.0f;
    static constexpr float kMaxTilt = 15.0f;
    /// The upward kick of a flap, newtons (for one physics step).
    static constexpr float kFlapForce = 250.0f;
    /// The knock-back of a crash, newtons (for one physics step).
    static constexpr engine::Vec2 kCrashForce{-300.0f, 50.0f};

    // Set by the scene.
    /// 0 the flap sound, 1 the crash sound, 2 the point sound.
    std::array<std::shared_ptr<const engine::AudioClip>, 3> auClip;
    /// The jet flames.
    engine::Ref<engine::GameObject> Burner1;
    engine::Ref<engine::GameObject> Burner2;
    /// The visible figure that tilts.
    engine::Ref<engine::GameObject> PlayerObject;
    /// The figure's animations (flag "GameOver").
    engine::Ref<engine::Animator> animator;
    engine::Ref<GameManagerFlappy> gmf;

    float RotateUpSpeed = 1.0f;
    float RotateDownSpeed = 0.2f;

    // Run-time state.
    /// The flyer's body, taken at start.
    engine::Ref<engine::Rigidbody2D> rigidBody;
    /// The flyer has crashed: taps are ignored.
    bool dead = false;
    /// The figure's tilt; only z changes (degrees).
    engine::Vec3 birdRotation{};

    PlayerScriptFlappy();

    /// Kicks the flyer upwards: the flap sound, velocity zeroed, an upward force.
    void Jump();
    /// Loads the scene "MainMenu".
    void BackToMain();

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

  private:
    /// Whether this frame brings a flap: a press on a point without any collider, or Space.
    bool FlapRequested() const;
    void Crash();

    engine::Ref<engine::AudioSource> m_audio;
};

}  // namespace flappy
