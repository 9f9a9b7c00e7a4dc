#pragma once
// An obstacle on a platform: an enemy (isAttackable) to be slashed, or a teammate to be left
// alone. A slashed enemy scores 1 and stops colliding; an enemy the ninja has run past chases
// it. Slashing or touching a teammate ends the run through KillYourTeam / HitYourTeam. Its
// object is tagged "Enemy", on the layer "Enemy", with a solid collider, a slightly larger
// trigger and an Animator with the states "Obstacle_die" and "Obstacle_attack".
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "games/ninja/GameState.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace ninja {

class ObstacleController : public engine::Component {
  public:
    /// How far (world units) the ninja must be past an enemy before it gives chase.
    static constexpr float kChaseLead = 0.5f;
    /// Share of the way to the ninja a chasing enemy moves each frame.
    static constexpr float kChaseStep = 0.3f;
    /// How far behind the camera (world units) an obstacle is destroyed: the run is endless,
    /// and obstacles left behind would pile up.
    static constexpr float kBehindLimit = 15;

    /// Raised when a teammate is slashed.
    static engine::Event<> KillYourTeam;
    /// Raised when the ninja touches a teammate.
    static engine::Event<> HitYourTeam;

    // Set by the template.
    /// True: an enemy; false: a teammate.
    bool isAttackable = true;

    // Run-time state.
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::Animator> anim;
    /// Slashed or touched.
    bool isDied = false;

    ObstacleController();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    /// The slash hit it (the message "TakeDamage").
    void TakeDamage();
    /// Chases the ninja once it has run past (enemies only, while playing).
    void Attack();

  private:
    void OnGameStateChanged(GameState now, GameState old);
    void IgnorePlayer();
    void PlayState(const char* state);

    engine::ScopedConnection m_state;
};

}  // namespace ninja
