#pragma once
// The player's fighter: steps left or right within the floor on a zone press, turns to face
// the zone's side, and strikes an attacker that walks into it while the two face each other.
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "games/kungfu/Move.h"

namespace engine {
class Animator;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace kungfu {

class AudioControllerKungFu;
class LimitBreak;
class MainGame;

class Player : public engine::Component {
  public:
    /// Seconds of one step's tween.
    static constexpr float kStepSeconds = 0.125f;
    /// Seconds a hit effect lives, and how far in front of the attacker it shows.
    static constexpr float kFxAttackLifetime = 0.3f;
    static constexpr float kFxAttackOffset = 0.25f;

    /// Hit effect template.
    std::string FX_Attack;
    MOVE side = MOVE::RIGHT;
    /// Length of one step in world units.
    float speed = 0.35f;
    /// Margin kept from each end of the floor.
    float moveOffset = 1;
    bool IsLimitBreakReady = false;
    engine::Ref<engine::GameObject> PlayerFace;

    engine::Vec3 _playerMoveDir{1, 0, 0};
    float _minXMove = 0, _maxXMove = 0;
    engine::Ref<engine::GameObject> _BG_Object;
    std::shared_ptr<engine::Sprite> _BG_Sprite;
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    engine::Ref<engine::Animator> _anim;
    engine::Ref<LimitBreak> _limitBreak;
    engine::Ref<MainGame> _mainGame;
    engine::Ref<AudioControllerKungFu> _audioController;

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    /// Steps `speed` along the facing, when the target lies strictly inside the floor range.
    void TriggerMove();
    /// Faces `inSide`.
    void SetDirection(MOVE inSide);
    /// True when `targetPos`'s x lies strictly inside the allowed range.
    bool CanPlayerMove(engine::Vec3 targetPos) const;
    bool SamePlayerDirection(MOVE enemySide) const { return enemySide == side; }
    /// The hit effect just in front of `Attackee`.
    void AllocateFXAttack(engine::GameObject* Attackee);

    /// Shows a sprite renderer's picture mirrored or not. Art faces left; the mirror flips
    /// the renderer's object (so parts under it turn along).
    static void Mirror(engine::SpriteRenderer* sr, bool mirrored);

  private:
    bool Ended() const;
};

}  // namespace kungfu
