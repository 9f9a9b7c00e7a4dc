/*
 * Runs one obstacle through its life: it chases once passed, reacts to the slash message and to
 * the ninja's trigger contact, and removes itself far behind the camera. isAttackable picks the
 * enemy or the teammate branch, and isDied ends chasing and further trigger reactions. Teammates
 * report through static events that PlayerController turns into a loss, while deadly contact with
 * an enemy is handled in the player's own collision code.
 */
#include "games/ninja/ObstacleController.h"

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "games/ninja/GameManagerNinjaRun.h"
#include "games/ninja/PlayerController.h"
#include "games/ninja/ScoreManagerNinja.h"
#include "games/ninja/SoundManagerNinja.h"

namespace ninja {

using engine::Vec3;

// Static, so one subscription hears every teammate, including those created later in the run.
engine::Event<> ObstacleController::KillYourTeam;
engine::Event<> ObstacleController::HitYourTeam;

ObstacleController::ObstacleController() {
    // The slash calls TakeDamage by name through SendMessage, so this string must match the one in
    // PlayerController::Attack.
    ExposeOperation("TakeDamage", &ObstacleController::TakeDamage);
}

void ObstacleController::Start() {
    if (auto* pc = engine::Engine::Get().FindObjectOfType<PlayerController>())
        player = &pc->gameObject();
    anim = GetComponent<engine::Animator>();
    if (!anim) anim = GetComponentInChildren<engine::Animator>();
}

void ObstacleController::OnEnable() {
    m_state = GameManagerNinjaRun::GameStateChanged.Subscribe(
        this, &ObstacleController::OnGameStateChanged);
}

void ObstacleController::OnDisable() {
    m_state.Disconnect();
}

void ObstacleController::OnGameStateChanged(GameState now, GameState /*old*/) {
    // Obstacles from before the run are cleared when it starts.
    if (now == GameState::Playing) engine::Destroy(&gameObject());
}

void ObstacleController::Update() {
    if (engine::Camera* cam = engine::Camera::main()) {
        if (cam->transform().position().x - transform().position().x > kBehindLimit) {
            engine::Destroy(&gameObject());
            return;
        }
    }
    if (player && isAttackable && !isDied) Attack();
    // A slashed or touched teammate keeps its colliders enabled; ignoring the pairs lets the
    // ninja's body pass through it.
    if (isDied) IgnorePlayer();
}

void ObstacleController::IgnorePlayer() {
    if (!player) return;
    const auto theirs = player->GetComponentsInChildren<engine::Collider2D>();
    const auto mine = GetComponentsInChildren<engine::Collider2D>();
    for (engine::Collider2D* a : theirs)
        for (engine::Collider2D* b : mine) engine::Physics2D::IgnoreCollision(a, b);
}

void ObstacleController::Attack() {
    GameManagerNinjaRun* gm = GameManagerNinjaRun::Instance();
    if (!gm || gm->GameState() != GameState::Playing || !player) return;
    const Vec3 target = player->transform().position();
    const Vec3 here = transform().position();
    if (target.x - here.x <= kChaseLead) return;
    // The step is per frame, not scaled by frame time. With the ninja standing at x 10 and the
    // enemy at 9, it moves to 9.3, then 9.51, and stops there because the gap of 0.49 is within
    // kChaseLead.
    transform().SetPosition(Vec3::Lerp(here, target, kChaseStep));
    transform().SetEulerAngles({0, 180, 0});
}

void ObstacleController::PlayState(const char* state) {
    if (anim) anim->Play(state);
}

void ObstacleController::TakeDamage() {
    // Set before KillYourTeam goes out, so a later trigger contact with a slashed teammate does
    // not raise HitYourTeam as well.
    isDied = true;
    PlayState("Obstacle_die");
    SoundManagerNinja* sounds = SoundManagerNinja::Instance();
    if (isAttackable) {
        if (ScoreManagerNinja* scores = ScoreManagerNinja::Instance()) scores->AddScore(1);
        for (engine::Collider2D* c : GetComponentsInChildren<engine::Collider2D>())
            c->SetEnabled(false);
        if (auto* rb = GetComponent<engine::Rigidbody2D>()) {
            // With its colliders off the body would fall through the ground, so it is made
            // kinematic and stopped where it was hit.
            rb->SetIsKinematic(true);
            rb->SetVelocity({0, 0});
        }
        if (sounds) sounds->PlaySound(sounds->enemyHit);
    } else {
        KillYourTeam.Invoke();
        if (sounds) sounds->PlaySound(sounds->gameOver);
    }
}

void ObstacleController::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (isAttackable) {
        if (isDied) return;
        if (SoundManagerNinja* s = SoundManagerNinja::Instance()) s->PlaySound(s->slash);
        PlayState("Obstacle_attack");
    } else {
        if (isDied) return;
        HitYourTeam.Invoke();
        isDied = true;
        PlayState("Obstacle_die");
    }
}

}  // namespace ninja
