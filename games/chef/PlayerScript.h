#pragma once
// The chef: steered by the sideways tilt, catches food on its dish and ends the game when it
// catches a hazard. Its object carries a Rigidbody2D, a BoxCollider2D (trigger contacts with
// the falling items) and an AudioSource (its own movement sound).
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Animator;
class AudioSource;
class BoxCollider2D;
class Rigidbody2D;
}  // namespace engine

namespace chef {

class AudioManagerChef;
class GameManager;
class SpriteBurst;

class PlayerScript : public engine::Component {
  public:
    /// Force per unit of tilt, newtons.
    static constexpr float kTiltForce = 3.5f;
    /// The push to the right after a hazard, newtons.
    static constexpr float kKnockForce = 0.35f;
    /// Caught food sits this far above the collider's centre, world units.
    static constexpr float kDishAboveCollider = 0.2f;
    /// Below this horizontal speed (world units per second) the chef counts as standing: the
    /// drag only ever shrinks its speed, so it never reaches exactly zero by itself.
    static constexpr float kStillSpeed = 0.05f;
    /// Seconds from a hazard to the smoke.
    static constexpr float kSmokeDelay = 2.0f;

    // Set by the scene.
    engine::Ref<GameManager> gm;
    engine::Ref<engine::Animator> BodyAnimator;
    engine::Ref<engine::Animator> PlayerAnimator;
    engine::Ref<SpriteBurst> StarParticle;
    engine::Ref<SpriteBurst> BoomParticle;
    engine::Ref<SpriteBurst> SmokeParticle;
    engine::Ref<AudioManagerChef> audioManagerChef;

    // Measured at start.
    /// World coordinates of the screen's top-right corner.
    engine::Vec2 screenBounds;
    /// Half the width of the box collider, world units.
    float playerWidth = 0;
    /// The chef's height, kept fixed.
    float originalYPos = 0;
    /// World height at which caught food sits.
    float dishPos = 0;
    /// The chef has caught a hazard.
    bool gameOver = false;

    PlayerScript();

    /// Plays the smoke effect.
    void PlaySmoke();

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

  private:
    void CatchFood(engine::GameObject& item);
    void CatchHazard(engine::GameObject& item);

    engine::Ref<engine::Rigidbody2D> m_body;
    engine::Ref<engine::AudioSource> m_sound;
};

}  // namespace chef
