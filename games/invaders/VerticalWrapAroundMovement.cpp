/*
 * Slides an enemy sideways each frame and sends it to the opposite edge once it passes WRAP_X.
 * Start hides it, Begin fades it in, and the end of the fade sets m_ShouldUpdate, the flag that
 * Pause, Resume and the final escape also write. At the edge, the game manager's current round
 * decides between wrapping and leaving through EscapedWave.
 */
#include "games/invaders/VerticalWrapAroundMovement.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "games/invaders/EnemyMoveRegister.h"
#include "games/invaders/EntryFade.h"
#include "games/invaders/GameManager.h"
#include "games/invaders/Round.h"
#include "games/invaders/RoundEnemyImpl.h"
#include "games/invaders/YMovementOscillation.h"

namespace Invaders {
using namespace engine;

namespace {
Vec2 WrapDirection(MovementDirection d) {
    if (d == MovementDirection::Left) return {-1, 0};
    if (d == MovementDirection::Right) return {1, 0};
    return {};
}
}  // namespace

void VerticalWrapAroundMovement::Awake() {
    m_SpriteRenderer = GetComponent<SpriteRenderer>();
    m_Collider2D = GetComponent<Collider2D>();
    if (GameObject* gc = GameObject::FindWithTag(Tags::GameController))
        m_GameManager = gc->GetComponent<GameManager>();
    m_RoundEnemy = GetComponent<RoundEnemyImpl>();
}

void VerticalWrapAroundMovement::OnEnable() {
    // The heading is turned into a vector here, so a later change of movementDirection does not
    // alter the motion until OnEnable runs again.
    m_MoveDir = WrapDirection(movementDirection);
}

void VerticalWrapAroundMovement::Start() {
    HideForEntry(m_SpriteRenderer, m_Collider2D);
    if (oscillateY)
        m_MoveOscillation = std::make_unique<YMovementOscillationImpl>(&transform(), 0.01f, 0.0f);
    else
        m_MoveOscillation = std::make_unique<YIdleOscillation>(&transform());
    EnemyMoveRegister::Ensure(*this);
}

void VerticalWrapAroundMovement::Begin() {
    m_StartTime = Time::time();
    StartCoroutine(EntryFade(m_SpriteRenderer, m_Collider2D, m_StartTime, 1,
                             [this] { m_ShouldUpdate = true; }));
}

void VerticalWrapAroundMovement::Update() {
    if (!m_ShouldUpdate) return;
    const Vec2 d = m_MoveDir * (moveSpeed * Time::deltaTime());
    transform().SetPosition(transform().position() + Vec3(d.x, d.y, 0));
    // The oscillation reads the owner's current position, so the sideways step must be written
    // first.
    if (m_MoveOscillation) transform().SetPosition(m_MoveOscillation->GetOscillation());
    const Vec3 p = transform().position();
    const bool left = movementDirection == MovementDirection::Left;
    // A left mover at x -3.2 stays, while at -3.25 it goes on and reappears at 3.2.
    if (left ? p.x >= -WRAP_X : p.x <= WRAP_X) return;
    GameManager* gm = m_GameManager.get();
    // With no manager there is no round to ask, so passing the edge destroys the enemy without
    // calling EscapedWave.
    if (!gm) {
        Destroy(&gameObject());
        return;
    }
    Round* round = gm->currentRound();
    if (removeWhenLastEnemy && round && round->enemiesRemaining() == 1) {
        m_ShouldUpdate = false;
        if (RoundEnemyImpl* re = m_RoundEnemy.get()) re->EscapedWave();
        Destroy(&gameObject());
        return;
    }
    transform().SetPosition({left ? WRAP_X : -WRAP_X, p.y, 0});
}

}  // namespace Invaders
