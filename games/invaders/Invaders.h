#pragma once
// The invaders game's shared contracts: its namespace, the two shared enumerations, the
// interfaces through which its components call each other, and the tags by which they find
// each other in a scene. Every component of the game is built against these declarations, so
// a part can be written, tested and swapped before or after the parts that it calls.
#include <cstdint>
#include <functional>

#include "engine/Event.h"
#include "engine/Math.h"

namespace engine {
class Transform;
}

namespace Invaders {

class Projectile;

/// The kind of a round: a formation wave, a challenge fly-by, or a boss.
enum class RoundType { Wave = 0, Challenge = 1, Boss = 2 };

/// A mover's heading.
enum class MovementDirection : int32_t { Up = 0, Left = 1, Down = 2, Right = 3 };

/// The name of a heading ("Up", "Left", ...), for log lines.
const char* ToString(MovementDirection d);

/// A no-argument notification that subscribers join while enabled.
using Action = engine::Event<>;

/// What a round reports to when its last counted enemy is gone.
class RoundManagement {
  public:
    virtual ~RoundManagement() = default;
    virtual void OnChallengeRoundOver(int enemiesKilled, int maxEnemies) = 0;
    virtual void OnRoundOver() = 0;
};

class RoundEnemy;

/// What an enemy reports its removal to.
class RoundOwner {
  public:
    virtual ~RoundOwner() = default;
    /// The enemy was destroyed.
    virtual void RemoveEnemyFromRound(RoundEnemy* enemy) = 0;
    /// The enemy left the round alive.
    virtual void EnemyEscapedRound(RoundEnemy* enemy) = 0;
};

/// An enemy's link to its round.
class RoundEnemy {
  public:
    virtual ~RoundEnemy() = default;
    virtual engine::Transform& myTransform() = 0;
    virtual void RegisterRoundOwner(RoundOwner* round) = 0;
    virtual void EscapedWave() = 0;
};

/// Every enemy mover and boss part.
class EnemyMove {
  public:
    virtual ~EnemyMove() = default;
    /// Starts the entry fade, after which the mover moves.
    virtual void Begin() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
};

/// Movers whose speed rises as a round empties.
class AdjustableMoveSpeed {
  public:
    virtual ~AdjustableMoveSpeed() = default;
    virtual void IncrementSpeed() = 0;
};

/// Shooters whose rate rises as a round empties.
class AdjustableShootSpeed {
  public:
    virtual ~AdjustableShootSpeed() = default;
    virtual void IncrementSpeed() = 0;
};

/// One state of a step mover's cycle; `owner` is the transform being moved.
class MovementState {
  public:
    virtual ~MovementState() = default;
    virtual void Enter(engine::Transform& owner) = 0;
    virtual engine::Vec2 NextMove() = 0;
    virtual bool CompletedMove(engine::Transform& owner) = 0;
};

/// Anything a shot or a contact can damage.
class HitListener {
  public:
    virtual ~HitListener() = default;
    virtual void OnHit(int damage) = 0;
};

/// Anything a bomb's blast can damage.
class BombListener {
  public:
    virtual ~BombListener() = default;
    virtual engine::Transform& owner() = 0;
    virtual void ExplosionInRange(int damage) = 0;
};

/// Something that dies and is hit, with notifications for both.
class HitDeathInvoker {
  public:
    virtual ~HitDeathInvoker() = default;
    virtual Action& onDeath() = 0;
    virtual Action& onHit() = 0;
};

/// A shooter that a round starts and the manager pauses.
class EnemyShootStatusChange {
  public:
    virtual ~EnemyShootStatusChange() = default;
    virtual void Begin() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
};

/// A shooter that fires when a mover asks.
class ShootRequestable {
  public:
    virtual ~ShootRequestable() = default;
    virtual void RequestShoot() = 0;
};

/// A wobble added to a mover's path.
class YMovementOscillation {
  public:
    virtual ~YMovementOscillation() = default;
    virtual engine::Vec3 GetOscillation() = 0;
};

/// A link of a boss chain.
class BossPart {
  public:
    virtual ~BossPart() = default;
    virtual void Activate() = 0;
};

/// A steering source of the ship.
class PlayerInput {
  public:
    virtual ~PlayerInput() = default;
    virtual float GetMovementSpeed() = 0;
    virtual void SetMovementSpeed(float amount) = 0;
    virtual engine::Vec2 GetVelocity() = 0;
};

/// An owner of a projectile pool.
class ProjectileReturn {
  public:
    virtual ~ProjectileReturn() = default;
    /// Takes a spent projectile back into the pool.
    virtual void PoolProjectile(Projectile* p) = 0;
};

/// A projectile as the damage components see it.
class PoolableProjectile {
  public:
    virtual ~PoolableProjectile() = default;
    virtual int damage() const = 0;
    virtual void ReturnProjectile() = 0;
};

/// A gun's kick.
class ShootRecoil {
  public:
    virtual ~ShootRecoil() = default;
    virtual void Execute() = 0;
};

/// A pick-up's effect on the ship.
class PowerUp {
  public:
    virtual ~PowerUp() = default;
    virtual void Perform(engine::Transform& player) = 0;
};

/// A shop item.
class ShopPurchaseActionable {
  public:
    virtual ~ShopPurchaseActionable() = default;
    virtual bool IsActionable() = 0;
    virtual void DoAction() = 0;
    virtual void CheckActionable() = 0;
    virtual void CheckComplete() = 0;
};

/// Tags and names by which the game's components find each other.
namespace Tags {
inline constexpr const char* GameController = "GameController";
inline constexpr const char* UI = "UI";
inline constexpr const char* Player = "Player";
inline constexpr const char* Enemy = "Enemy";
inline constexpr const char* Blackhole = "Blackhole";
inline constexpr const char* Bounds = "Bounds";
inline constexpr const char* BoundsCollider = "BoundsCollider";
inline constexpr const char* RoundPersistent = "RoundPersistent";
inline constexpr const char* RoundPersistentName = "Round_Persistent";
inline constexpr const char* BGM = "BGM";
inline constexpr const char* LivesUI = "LivesUI";
inline constexpr const char* BombUI = "BombUI";
inline constexpr const char* PointsUI = "PointsUI";
inline constexpr const char* Upgrade = "Upgrade";
inline constexpr const char* ShootModules = "ShootModules";
inline constexpr const char* MainShootModule = "MainShootModule";
}  // namespace Tags

}  // namespace Invaders
