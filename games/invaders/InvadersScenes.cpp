/*
 * Builds the title and game scenes, and the templates that components spawn by name, entirely in
 * code: objects are created, given components and wired through public fields. RegisterScenes is
 * the way in and ties names to the builder functions. A round builder starts with NewRound, then
 * calls the enemy or boss helpers, which add enemies under the round's root and file faces in its
 * numbered rows. BuildGame depends on its order: the shop looks up parts of the finished ship, and
 * the manager receives its collaborators last. Guns, bombs and drops refer to templates by name,
 * so those strings must match the registered ones.
 */
#include "games/invaders/InvadersScenes.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "characters/InGameCustomSpriteController.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Screen.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "games/invaders/AlphaFollower.h"
#include "games/invaders/AudioPlayer.h"
#include "games/invaders/AudioToggle.h"
#include "games/invaders/BGMAudioPlayer.h"
#include "games/invaders/BlastFlash.h"
#include "games/invaders/Blackhole.h"
#include "games/invaders/Bomb.h"
#include "games/invaders/BombManager.h"
#include "games/invaders/BossPartDirectional.h"
#include "games/invaders/BossPartDropDown.h"
#include "games/invaders/BossPartQuick.h"
#include "games/invaders/BossPartSeperateShip.h"
#include "games/invaders/BossPartShoot.h"
#include "games/invaders/BossPartTop.h"
#include "games/invaders/CameraShake.h"
#include "games/invaders/ChallengeEnemyOnDeath.h"
#include "games/invaders/ChallengeMovement.h"
#include "games/invaders/ClassicMovement.h"
#include "games/invaders/DamageEnemies.h"
#include "games/invaders/DamagePlayer.h"
#include "games/invaders/DisableEffectWhenAnotherEffectorInScene.h"
#include "games/invaders/ExtraBombActionable.h"
#include "games/invaders/BonusScorePowerUp.h"
#include "games/invaders/DoubleShotPowerUp.h"
#include "games/invaders/DropPowerUpOnDeath.h"
#include "games/invaders/PowerUpCollector.h"
#include "games/invaders/PowerUpFallDown.h"
#include "games/invaders/ShootSpeedPowerUp.h"
#include "games/invaders/SpeedBoostPowerUp.h"
#include "games/invaders/EnemyHealth.h"
#include "games/invaders/EnemyMoveReceiver.h"
#include "games/invaders/EnemyMoveSpeedAdjuster.h"
#include "games/invaders/EnemyMovement.h"
#include "games/invaders/EnemyQuickMovement.h"
#include "games/invaders/EnemyShootWhenRequested.h"
#include "games/invaders/DirectionalMovement.h"
#include "games/invaders/DropDownMovement.h"
#include "games/invaders/EnemyShoot.h"
#include "games/invaders/GameManager.h"
#include "games/invaders/GameOverUIHandler.h"
#include "games/invaders/GridStatus.h"
#include "games/invaders/HomingProjectile.h"
#include "games/invaders/InfoScreenToggle.h"
#include "games/invaders/MenuEnemyDirector.h"
#include "games/invaders/MovementGridForceApplication.h"
#include "games/invaders/ParticleEffector.h"
#include "games/invaders/ParticleFactory.h"
#include "games/invaders/ParticlePulse.h"
#include "games/invaders/PauseHandler.h"
#include "games/invaders/PlayerComponentDisabler.h"
#include "games/invaders/PlayerController.h"
#include "games/invaders/PlayerHealth.h"
#include "games/invaders/PlayerItemUI.h"
#include "games/invaders/PlayerShoot.h"
#include "games/invaders/PlayerShootController.h"
#include "games/invaders/PlayerShootModules.h"
#include "games/invaders/PointPopUpUI.h"
#include "games/invaders/PointsText.h"
#include "engine/render/TextMesh.h"
#include "games/invaders/Projectile.h"
#include "games/invaders/Rotate.h"
#include "games/invaders/Round.h"
#include "games/invaders/RoundEnemyImpl.h"
#include "games/invaders/RoundPersistentScore.h"
#include "games/invaders/RoundProgressHelper.h"
#include "games/invaders/RoundText.h"
#include "games/invaders/ScaleOscillation.h"
#include "games/invaders/Score.h"
#include "games/invaders/ScreenBounds.h"
#include "games/invaders/Shield.h"
#include "games/invaders/ShootRecoilImpl.h"
#include "games/invaders/ShopController.h"
#include "games/invaders/ButtonAnimationController.h"
#include "games/invaders/ExtraLifeActionable.h"
#include "games/invaders/ExtraShotActionable.h"
#include "games/invaders/PointsImages.h"
#include "games/invaders/ShieldActionable.h"
#include "games/invaders/ShootDamageActionable.h"
#include "games/invaders/ShootModuleActionable.h"
#include "games/invaders/ShopPurchaseAction.h"
#include "games/invaders/UpgradeShipSpeedActionable.h"
#include "games/invaders/UpgradeShootSpeedActionable.h"
#include "games/invaders/VerticalGroupMovement.h"
#include "games/invaders/VerticalWrapAroundMovement.h"
#include "games/invaders/WarpingGrid.h"
#include "games/invaders/ScreenBoundsBounceMovement.h"
#include "games/invaders/StationaryMovement.h"
#include "shell/AudioController.h"
#include "shell/BackAndroid.h"
#include "shell/GameOverKit.h"
#include "shell/GifShare.h"
#include "shell/InGameTitleController.h"
#include "shell/TitleKit.h"
#include "shell/UiKit.h"

using namespace engine;
namespace ui = shell::ui;
namespace colors = shell::ui::colors;

namespace Invaders {
namespace {

// Physics layers: the shots of each side, and the ship, so that shots never meet shots.
constexpr int kPlayerShotLayer = 8, kEnemyShotLayer = 9, kShipLayer = 10;
// The walls around the play area that bouncing enemies turn on.
constexpr int kWallLayer = 11;

// Enemy art is 80 px wide, drawn at 130 px a unit; the face window is a circle of 20 px
// radius just above the centre, and a 500 px face fills a 0.32-unit square behind it.
constexpr float kEnemyPpu = 130;
// A 500 px face at Art's default of 100 px a unit is 5 units wide, so this factor brings it down
// to 0.32 units.
constexpr float kFaceScale = 0.32f / 5.0f;
constexpr Vec3 kFaceOffset{0, 0.015f, 0};
// Distances between enemy centres in a formation. With hit boxes of 0.52 by 0.5 they leave gaps of
// 0.22 sideways and 0.2 up and down at scale 1, through which a shot can pass.
constexpr float kSpacingX = 0.74f, kSpacingY = 0.7f;

const Color kSpace = Color::Hex(0x2B2340);

// `ppu` is pixels per unit, so a larger value draws the same picture smaller: an 80 px enemy at
// 130 is about 0.62 units wide, at 100 it would be 0.8.
SpritePtr Art(const std::string& asset, float ppu = 100) { return Sprite::Load(asset, ppu, 0, 2); }

// Adds the game's own sound folder. Clips outside it, such as "sounds/hit.sfx", go straight
// through AudioClip::Load with their full path.
std::shared_ptr<const AudioClip> Sound(const std::string& name) {
    return AudioClip::Load("sounds/invaders/" + name);
}

// T is deduced from both the pointer and the method and must come out the same, so a method
// inherited from a base class needs a pointer to that base.
template <class T>
void Bind(Button* b, T* target, void (T::*op)()) {
    b->onClick.Subscribe(target, op);
}

// ---- Enemies -------------------------------------------------------------------------------

enum class Kind { Saucer, Crab, Squid, Drone };

// The part of an enemy's appearance that depends on its kind. The particle colour is used for the
// health component and again for a challenge flier's death effect, so both agree.
struct KindLook {
    const char* body;
    Color particles;
};

KindLook Look(Kind k) {
    switch (k) {
        case Kind::Saucer: return {"invaders/alien_saucer.svg", colors::purple};
        case Kind::Crab: return {"invaders/alien_crab.svg", colors::green};
        case Kind::Squid: return {"invaders/alien_squid.svg", colors::pink};
        case Kind::Drone: return {"invaders/alien_drone.svg", colors::orange};
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new kind is added without a look.
    return {"invaders/alien_saucer.svg", colors::purple};
}

// The rounds fill this by position, so the order of the fields matters: {Kind::Crab, 1, 3.5f, 1,
// true} is a crab with one hit point, a shot every 3.5 seconds, normal size and a drop. Fields
// left out keep their defaults; a new field belongs at the end.
struct EnemyDef {
    Kind kind = Kind::Saucer;
    int hitPoints = 1;
    /// Seconds between shots; 0: no gun.
    float shootEvery = 0;
    // Applied to the enemy's root, so the face and the gun, being children, grow or shrink with
    // the body.
    float scale = 1;
    /// Drops a power-up when it dies.
    bool drops = false;
};

// What a dropping enemy may leave: mostly bonus sparks (also the round's last enemy's drop).
const std::vector<PowerUpSpawn>& DropList() {
    // The names must match the templates registered in RegisterScenes. The bonus outweighs each of
    // the other entries 3 to 1, which makes it 3 parts in 6.
    static const std::vector<PowerUpSpawn> list = {{"InvadersPowerUpBonus", 3},
                                                   {"InvadersPowerUpDouble", 1},
                                                   {"InvadersPowerUpShootSpeed", 1},
                                                   {"InvadersPowerUpSpeed", 1}};
    return list;
}

// One enemy: its body with the face window, the face behind it, its hit box and health, the
// link to its round and, when asked, a gun under it. Returns the face's renderer.
SpriteRenderer* Enemy(Transform* parent, const std::string& name, Vec2 pos, const EnemyDef& d,
                      GameObject** made = nullptr) {
    GameObject* o = NewObject(name, parent);
    o->tag = Tags::Enemy;
    // Local to the parent: a formation or group passes offsets from its own centre or head, while
    // an enemy directly under the round's root is placed relative to the round.
    o->transform().SetLocalPosition({pos.x, pos.y, 0});
    o->transform().SetLocalScale({d.scale, d.scale, 1});
    const KindLook look = Look(d.kind);
    auto* body = o->AddComponent<SpriteRenderer>();
    body->sprite = Art(look.body, kEnemyPpu);
    // Above the face at 2, which shows through the window in the body, and below the shots at 6
    // and the ship at 10.
    body->sortingOrder = 3;
    auto* box = o->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    // A little narrower than the drawn body, which is 80 / 130 = 0.62 units wide, so a shot that
    // grazes the outline misses.
    box->size = {0.52f, 0.5f};
    auto* health = o->AddComponent<EnemyHealth>();
    health->hitPoints = d.hitPoints;
    health->particleColour = look.particles;
    health->audioOnDeath = Sound("enemy_pop.sfx");
    health->audioOnDamage = AudioClip::Load("sounds/hit.sfx");
    // The drop listens before the round link, so it still sees this enemy in the count.
    if (d.drops) o->AddComponent<DropPowerUpOnDeath>()->powerUps = DropList();
    o->AddComponent<RoundEnemyImpl>();

    GameObject* face = NewObject("Face", &o->transform());
    face->transform().SetLocalPosition(kFaceOffset);
    face->transform().SetLocalScale({kFaceScale, kFaceScale, 1});
    auto* fr = face->AddComponent<SpriteRenderer>();
    fr->sprite = Art("invaders/alien_face.svg");
    fr->sortingOrder = 2;
    face->AddComponent<AlphaFollower>();

    if (d.shootEvery > 0) {
        GameObject* gun = NewObject("Gun", &o->transform());
        // The gun is a child of its own so that shots start 0.3 units below the enemy's centre, at
        // the lower edge of the body, and move along with it.
        gun->transform().SetLocalPosition({0, -0.3f, 0});
        auto* shoot = gun->AddComponent<EnemyShoot>();
        // A template name rather than a pointer; it has to be the string under which the shot is
        // registered.
        shoot->projectilePrefab = kEnemyShotTemplate;
        shoot->secsBetweenShot = d.shootEvery;
        // Tied to the interval so that slow and fast shooters change in proportion: 4 seconds
        // between shots gives a step of 0.6, 3 seconds a step of 0.45.
        shoot->shootSpeedDecrement = d.shootEvery * 0.15f;
        shoot->audioOnShoot = Sound("enemy_shot.sfx");
    }
    // A second, optional result. Helpers that add a mover or another gun need the enemy's root,
    // while the return value is the face that goes into a row.
    if (made) *made = o;
    return fr;
}

// ---- Rounds --------------------------------------------------------------------------------

struct RoundBuild {
    // What a round builder returns to the engine; formations, groups and single enemies are
    // parented under it.
    GameObject* root;
    // The component on `root`, kept at hand so that the helpers can file faces while they build.
    Round* round;
};

// The shared start of the waves, challenges, bosses and menu flights. The speed adjuster sits on
// the root, above the enemies that are added afterwards, so the builders need not add one
// themselves.
RoundBuild NewRound(const std::string& name, RoundType type) {
    GameObject* root = NewObject(name);
    auto* r = root->AddComponent<Round>();
    r->roundType = type;
    auto* adj = root->AddComponent<EnemyMoveSpeedAdjuster>();
    // Counted from a pitch of 1, seven such steps give 1.14, just under the cap of 1.15 that Music
    // sets.
    adj->bgmPitchIncreaseOnRoundOver = 0.02f;
    return {root, r};
}

// Rows count from 1, and the callers here use 1 to 5. Enemies of different helpers may share a
// row; what counts is which list of faces the renderer joins.
Round::RendererList& Row(Round* r, int n) { return r->Row(n); }

// A classic formation: `rows` from the top (row 1 at the bottom, as the player meets it).
struct FormationSpec {
    // Filled by position in the rounds: {5, rows, 3.2f, 0.6f, 0.35f, 0.2f} means five columns, top
    // row at 3.2, speed 0.6, speed step 0.35 and a drop of 0.2, with the heading left at Right.
    int columns = 5;
    std::vector<EnemyDef> rows;  // bottom row first
    // Height of the top row's centre. Adding rows therefore extends the formation downwards,
    // towards the ship, and not out of the view.
    float top = 3.6f;
    float speed = 0.7f;
    float speedInc = 0.3f;
    float yDrop = 0.25f;
    MovementDirection start = MovementDirection::Right;
};

GameObject* Classic(RoundBuild& b, const FormationSpec& f) {
    // One mover on this parent serves the whole block; the enemies under it get none of their own,
    // unlike the single walkers, divers and sliders below.
    GameObject* c = NewObject("ClassicFormation", &b.root->transform());
    auto* mv = c->AddComponent<ClassicMovement>();
    mv->moveSpeed = f.speed;
    mv->moveSpeedInc = f.speedInc;
    mv->yDrop = f.yDrop;
    mv->initialMoveDirection = f.start;
    const int rows = static_cast<int>(f.rows.size());
    for (int r = 0; r < rows; ++r) {
        // The last entry of `rows` lands on `top` and the others hang below it: three rows with
        // the top at 3.3 stand at 1.9, 2.6 and 3.3.
        const float y = f.top - static_cast<float>(rows - 1 - r) * kSpacingY;
        for (int col = 0; col < f.columns; ++col) {
            // Centres the columns on x = 0. Five stand at -1.48, -0.74, 0, 0.74 and 1.48; four
            // stand at -1.11, -0.37, 0.37 and 1.11, with no enemy in the middle.
            const float x = (static_cast<float>(col) - (f.columns - 1) * 0.5f) * kSpacingX;
            SpriteRenderer* face = Enemy(&c->transform(), "Enemy", {x, y}, f.rows[static_cast<size_t>(r)]);
            // Row numbers start at 1 for the bottom row. From the fifth row up the faces share row
            // 5, so a taller formation does not ask for a row beyond it.
            Row(b.round, std::min(r + 1, 5)).emplace_back(face);
        }
    }
    return c;
}

// A single step walker.
void Walker(RoundBuild& b, Vec2 pos, const EnemyDef& d, MovementDirection dir, float speed, int row) {
    GameObject* o = nullptr;
    SpriteRenderer* face = Enemy(&b.root->transform(), "Walker", pos, d, &o);
    auto* mv = o->AddComponent<EnemyMovement>();
    // The mover goes on the enemy itself, so a walker steps independently of the formation it may
    // share a round with.
    mv->initialMoveDir = dir;
    mv->moveSpeed = speed;
    // A quarter of the starting speed. Speeds are not interchangeable between movers: the walkers
    // and groups take 0.02 here where a slider takes 1.2.
    mv->moveSpeedAdjustment = speed * 0.25f;
    Row(b.round, row).emplace_back(face);
}

// A vertical group: members stacked in a column that walk as one body.
void Group(RoundBuild& b, Vec2 pos, int members, const EnemyDef& d, MovementDirection dir,
           float speed, int row) {
    GameObject* g = NewObject("VerticalGroup", &b.root->transform());
    // The group's origin is its top member: a group at 3.4 with three members has them at 3.4, 2.7
    // and 2.0.
    g->transform().SetLocalPosition({pos.x, pos.y, 0});
    auto* mv = g->AddComponent<VerticalGroupMovement>();
    mv->moveDirection = dir;
    mv->moveSpeed = speed;
    mv->moveSpeedAdjustment = speed * 0.25f;
    for (int i = 0; i < members; ++i) {
        GameObject* o = nullptr;
        SpriteRenderer* face = Enemy(&g->transform(), "Member", {0, -static_cast<float>(i) * kSpacingY}, d, &o);
        // Members get a receiver in place of a mover, since the mover for the column is on the
        // group object above them.
        o->AddComponent<EnemyMoveReceiver>();
        Row(b.round, row).emplace_back(face);
    }
}

// A challenge flier crossing the screen, dying in a shrink and a burst.
void Flier(RoundBuild& b, Vec2 pos, Kind kind, MovementDirection dir, float delay, float speed,
           bool wobble) {
    GameObject* o = nullptr;
    // One hit point, no gun and normal size; the drop flag is left at its default of false.
    SpriteRenderer* face = Enemy(&b.root->transform(), "Flier", pos, {kind, 1, 0, 1}, &o);
    auto* mv = o->AddComponent<ChallengeMovement>();
    mv->moveDirection = dir;
    mv->moveSpeed = speed;
    // Fliers of one stream start at the same point and are spread out by this delay alone, so
    // equal delays would put them on top of each other.
    mv->startDelay = delay;
    mv->oscillateY = wobble;
    o->AddComponent<ChallengeEnemyOnDeath>()->particleColour = Look(kind).particles;
    // The fliers of both streams go into row 1, so one list holds the faces of the whole
    // challenge.
    Row(b.round, 1).emplace_back(face);
}

// A gun under an enemy that fires only when the enemy's mover asks.
void RequestedGun(GameObject* enemy, std::vector<Vec2> directions = {{0, -1}}) {
    // Meant for enemies whose definition leaves `shootEvery` at 0. A positive value there would
    // add a second gun, on a timer, at the same spot.
    GameObject* gun = NewObject("Gun", &enemy->transform());
    gun->transform().SetLocalPosition({0, -0.3f, 0});
    auto* shoot = gun->AddComponent<EnemyShootWhenRequested>();
    shoot->projectilePrefab = kEnemyShotTemplate;
    // The list arrives by value, so it can be handed on without another copy. Left out by the
    // caller, it is one heading, straight down.
    shoot->shootDirections = std::move(directions);
    shoot->audioOnShoot = Sound("enemy_shot.sfx");
}

// A corner walker: legs of `offset` along `path`, a shot at each corner.
void CornerWalker(RoundBuild& b, Vec2 pos, const EnemyDef& d, std::vector<MovementDirection> path,
                  float offset, float speed, float delay, int row) {
    GameObject* o = nullptr;
    SpriteRenderer* face = Enemy(&b.root->transform(), "CornerWalker", pos, d, &o);
    // Added before the mover that asks it to fire, so the gun is already below the enemy when the
    // mover is attached.
    RequestedGun(o);
    auto* mv = o->AddComponent<DirectionalMovement>();
    mv->moveDirections = std::move(path);
    // The length of one leg in units. A path closes only if its headings cancel out, as Right,
    // Down, Left, Up does; otherwise the walker would drift a little further on each lap.
    mv->moveOffset = offset;
    mv->moveSpeed = speed;
    mv->moveSpeedIncrement = speed * 0.3f;
    mv->delayedStart = delay;
    Row(b.round, row).emplace_back(face);
}

// A diver: jitters, then winds up and dives through the bottom, back from the top.
void Diver(RoundBuild& b, Vec2 pos, const EnemyDef& d, Vec2 secsBetweenDrops, int row) {
    GameObject* o = nullptr;
    SpriteRenderer* face = Enemy(&b.root->transform(), "Diver", pos, d, &o);
    auto* mv = o->AddComponent<DropDownMovement>();
    mv->twitchSpeed = 0.6f;
    mv->twitchSpeedInc = 0.2f;
    mv->twitchRange = 1.1f;
    // The pair is a range of seconds, not a position: {3, 6} means a wait of three to six seconds.
    mv->minMaxSecsBetweenDrop = secsBetweenDrops;
    mv->dropSpeed = 2.5f;
    mv->dropSpeedInc = 0.5f;
    mv->bounceUpSpeed = 1.5f;
    mv->bounceUpSpeedInc = 0.3f;
    Row(b.round, row).emplace_back(face);
}

// A dasher: crosses the screen fast, turns at `turnAt` to fire a spread, turns back, wraps.
void Dasher(RoundBuild& b, Vec2 pos, const EnemyDef& d, MovementDirection dir, float turnAt, int row) {
    GameObject* o = nullptr;
    SpriteRenderer* face = Enemy(&b.root->transform(), "Dasher", pos, d, &o);
    // The slanted headings lean about 17 degrees from straight down, since the sideways part is
    // 0.3 of the downward part.
    RequestedGun(o, {{0, -1}, {-0.3f, -1}, {0.3f, -1}});
    auto* mv = o->AddComponent<EnemyQuickMovement>();
    mv->movementDirection = dir;
    // An x position, to be chosen with the heading: the two dashers of round 6 use 0.8 when
    // heading right and -0.8 when heading left, so both cross the middle before they turn.
    mv->xTurnAroundPosition = turnAt;
    mv->moveSpeed = 4;
    mv->moveSpeedAdjustment = 1;
    mv->rotateSpeed = 360;
    Row(b.round, row).emplace_back(face);
}

// A bouncer: flies straight and turns on the walls; it keeps flying while the ship respawns.
void Bouncer(RoundBuild& b, Vec2 pos, const EnemyDef& d, int row) {
    GameObject* o = nullptr;
    SpriteRenderer* face = Enemy(&b.root->transform(), "Bouncer", pos, d, &o);
    auto* rb = o->AddComponent<Rigidbody2D>();
    // Without this the body would fall under gravity instead of flying straight.
    rb->gravityScale = 0;
    auto* mv = o->AddComponent<ScreenBoundsBounceMovement>();
    // A mask has one bit per layer, so layer 11 becomes 1 << 11 = 2048. The bare number 11 would
    // instead select layers 0, 1 and 3.
    mv->hitMask = 1 << kWallLayer;
    mv->moveSpeed = 1.4f;
    mv->moveSpeedIncrement = 0.4f;
    mv->continueMovementOnPlayerDeath = true;
    Row(b.round, row).emplace_back(face);
}

// A slider: slides sideways and wraps; the round's last one escapes through the edge.
void Slider(RoundBuild& b, Vec2 pos, const EnemyDef& d, MovementDirection dir, float speed, int row) {
    GameObject* o = nullptr;
    SpriteRenderer* face = Enemy(&b.root->transform(), "Slider", pos, d, &o);
    auto* mv = o->AddComponent<VerticalWrapAroundMovement>();
    mv->movementDirection = dir;
    mv->moveSpeed = speed;
    // A quarter of the starting speed, as for the walkers: 1.2 gives steps of 0.3.
    mv->moveSpeedAdjustment = speed * 0.25f;
    mv->oscillateY = true;
    mv->removeWhenLastEnemy = true;
    Row(b.round, row).emplace_back(face);
}

// A turret: stays put and fires; the round does not wait for it and clears it at its end.
void Turret(RoundBuild& b, Vec2 pos, const EnemyDef& d) {
    GameObject* o = nullptr;
    // The returned face is not filed in a row here, unlike in the helpers above.
    Enemy(&b.root->transform(), "Turret", pos, d, &o);
    o->AddComponent<StationaryMovement>();
}

// A black hole: it pulls sparks and shots, sprays a spiral, swells and shrinks, and takes a
// few hits to shoot down. In a round it is a stationary enemy: the round does not wait for it
// and clears it at its end.
GameObject* BlackHoleObject(Transform* parent, Vec2 pos) {
    // Serves two callers: a round passes its root and a place, while the registered template
    // passes a null parent and the origin and is placed after it is spawned.
    GameObject* o = NewObject(kBlackHoleTemplate, parent);
    o->tag = Tags::Blackhole;
    o->transform().SetLocalPosition({pos.x, pos.y, 0});
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = Art("invaders/blackhole.svg", 95);
    sr->sortingOrder = 2;
    auto* circle = o->AddComponent<CircleCollider2D>();
    circle->isTrigger = true;
    circle->radius = 0.45f;
    // Carries its own hit points, sounds and particle colour, so the hole has no EnemyHealth, and
    // its tag is Blackhole rather than Enemy.
    auto* hole = o->AddComponent<Blackhole>();
    hole->hitPoints = 8;
    hole->audioOnDamage = Sound("blackhole_hit.sfx");
    hole->audioOnDeath = Sound("blackhole_collapse.sfx");
    hole->particleSpewColour = Color::Hex(0xC8A8FF);
    hole->percentageScaleDownWhenHit = 6;
    auto* pulse = o->AddComponent<ScaleOscillation>();
    // The size swings 15% to either side of normal; hits are given their own effect on the scale
    // below.
    pulse->minScale = 0.85f;
    pulse->maxScale = 1.15f;
    pulse->scaleSpeed = 0.5f;
    pulse->scaleDecreaseOnHit = 0.04f;
    auto* field = o->AddComponent<ParticleEffector>();
    field->effectorType = ParticleEffector::EffectorType::BlackHole;
    // The pull reaches 3.2 units, about a third of the 10-unit height of the view, so a hole
    // affects sparks and shots well beyond its own picture.
    field->distance = 3.2f;
    field->rotateDistance = 1.1f;
    field->force = 0.01f;
    field->effectProjectiles = true;
    o->AddComponent<RoundEnemyImpl>();
    return o;
}

// Drops the returned object: a hole has no face to file in a row and needs no further setup in a
// round.
void BlackHole(RoundBuild& b, Vec2 pos) { BlackHoleObject(&b.root->transform(), pos); }
// ---- Bosses --------------------------------------------------------------------------------

// Boss art is drawn at 100 px a unit; each look gives the face window (centre and radius in
// px from the picture's centre, radius 0: no face) and the hit box.
constexpr float kBossPpu = 100;

struct BossLook {
    const char* art;
    Color particles;
    // In units, while the window below is in pixels; only the window is divided by kBossPpu later.
    Vec2 box;
    // Pixels from the picture's centre with y upwards, so {0, 33} is 0.33 units above the middle.
    Vec2 window;
    float windowRadius;
};

const BossLook kPlatformLook{"invaders/boss_platform.svg", colors::red, {2.0f, 0.8f}, {0, 33}, 20};
const BossLook kWalkerLook{"invaders/boss_walker.svg", colors::green, {1.1f, 1.1f}, {0, 0}, 26};
const BossLook kDasherLook{"invaders/boss_dasher.svg", colors::blue, {1.7f, 0.6f}, {0, 4}, 22};
const BossLook kDiverLook{"invaders/boss_diver.svg", colors::pink, {0.85f, 1.3f}, {0, 24}, 24};
// The zero radius means that no face object is made, so the pod takes no place in a face row.
const BossLook kPodLook{"invaders/boss_pod.svg", colors::orange, {0.8f, 0.8f}, {0, 0}, 0};
const BossLook kTopLook{"invaders/boss_top.svg", colors::yellow, {1.1f, 1.1f}, {0, 0}, 26};

// One boss part: its body, the face in its window (on face row `row`), its hit box, its
// health, the link to its round and the part itself, with its warning sound.
template <class Part>
Part* NewBossPart(RoundBuild& b, const char* name, Vec2 pos, const BossLook& look, float scale,
                  int hitPoints, int row, bool body = false) {
    GameObject* o = NewObject(name, &b.root->transform());
    o->tag = Tags::Enemy;
    o->transform().SetLocalPosition({pos.x, pos.y, 0});
    // Set on the root, so face and guns shrink with the part. Gun offsets passed to the gun
    // helpers are in this scaled space: -0.55 under a 0.8 part lies 0.44 units below its centre.
    o->transform().SetLocalScale({scale, scale, 1});
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = Art(look.art, kBossPpu);
    sr->sortingOrder = 3;
    auto* box = o->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->size = look.box;
    // Parts that fly free meet the walls around the play area through a body of their own.
    if (body) o->AddComponent<Rigidbody2D>()->gravityScale = 0;
    auto* health = o->AddComponent<EnemyHealth>();
    health->hitPoints = hitPoints;
    health->particleColour = look.particles;
    health->audioOnDeath = Sound("boss_down.sfx");
    health->audioOnDamage = AudioClip::Load("sounds/hit.sfx");
    // Zero keeps a boss at its full size however often it is hit.
    health->percentageScaleDownWhenHit = 0;
    // A light spray for a hit, since a boss takes many, and twenty times as many particles for its
    // end.
    health->numOfParticlesOnHit = 3;
    health->numOfParticlesOnDeath = 60;
    health->explosiveForceMulti = 2.5f;
    health->camShakeMag = 0.3f;
    health->camShakeSec = 0.35f;
    // A dive leaves through the bottom and comes back: no silent removal below the screen.
    health->destroyWhenBelowY = -1e6f;
    o->AddComponent<RoundEnemyImpl>();
    // Part can be a component type with an `audioOnWarning` field; this helper asks nothing else
    // of it. Speeds, guns and the link to the next part are left to the caller, which gets the
    // exact type back.
    auto* part = o->AddComponent<Part>();
    part->audioOnWarning = Sound("boss_warning.sfx");
    if (look.windowRadius > 0) {
        GameObject* face = NewObject("Face", &o->transform());
        // Pixels to units: the platform's window at {0, 33} puts the face at y = 0.33.
        face->transform().SetLocalPosition({look.window.x / kBossPpu, look.window.y / kBossPpu, 0});
        // The window's diameter plus 2 px, so the face reaches slightly under the rim, turned into
        // units and divided by the face's own width of 5. A radius of 20 gives 42 / 100 / 5 =
        // 0.084.
        const float side = (2 * look.windowRadius + 2) / kBossPpu / 5;
        face->transform().SetLocalScale({side, side, 1});
        auto* fr = face->AddComponent<SpriteRenderer>();
        fr->sprite = Art("invaders/alien_face.svg");
        fr->sortingOrder = 2;
        face->AddComponent<AlphaFollower>();
        // The one place where `row` is used, so its value does not matter for a look without a
        // window.
        Row(b.round, row).emplace_back(fr);
    }
    return part;
}

// A boss gun on its own timer, through `directions` in turn.
EnemyShoot* BossGun(Component* part, Vec2 at, std::vector<Vec2> directions, float every) {
    // Takes the part as a plain Component, so one helper serves the different boss types; only its
    // transform is needed.
    GameObject* gun = NewObject("Gun", &part->transform());
    gun->transform().SetLocalPosition({at.x, at.y, 0});
    auto* shoot = gun->AddComponent<EnemyShoot>();
    shoot->projectilePrefab = kEnemyShotTemplate;
    shoot->shootDirections = std::move(directions);
    shoot->secsBetweenShot = every;
    shoot->audioOnShoot = Sound("enemy_shot.sfx");
    // Returned for callers that adjust the gun further, as the top does; the platform ignores it.
    return shoot;
}

// A boss gun that fires when its part asks, through `directions` in turn.
void BossRequestedGun(Component* part, Vec2 at, std::vector<Vec2> directions) {
    GameObject* gun = NewObject("Gun", &part->transform());
    gun->transform().SetLocalPosition({at.x, at.y, 0});
    auto* shoot = gun->AddComponent<EnemyShootWhenRequested>();
    shoot->projectilePrefab = kEnemyShotTemplate;
    shoot->shootDirections = std::move(directions);
    // Room for two of the walker's fans of three shots.
    shoot->numProjectilesToPool = 6;
    shoot->audioOnShoot = Sound("enemy_shot.sfx");
}

// The gun platform: it stays put and fires from its two cannons.
BossPartShoot* BossPlatform(RoundBuild& b, Vec2 pos, int hitPoints, float every, int row) {
    auto* p = NewBossPart<BossPartShoot>(b, "BossPlatform", pos, kPlatformLook, 1, hitPoints, row);
    // The cannons mirror each other: both fire straight down and then outwards, the left one to
    // the left and the right one to the right, which leaves the space between them to the straight
    // shots.
    BossGun(p, {-0.48f, -0.6f}, {{0, -1}, {-0.3f, -1}}, every);
    BossGun(p, {0.48f, -0.6f}, {{0, -1}, {0.3f, -1}}, every);
    return p;
}

// The walker: legs of `offset` along `path`, a fan of three shots at every second corner.
BossPartDirectional* BossWalker(RoundBuild& b, Vec2 pos, int hitPoints,
                                std::vector<MovementDirection> path, float offset, float speed,
                                int row) {
    auto* w =
        NewBossPart<BossPartDirectional>(b, "BossWalker", pos, kWalkerLook, 0.85f, hitPoints, row);
    // Use headings that cancel out, so that the walker returns to its start and laps the same
    // rectangle instead of drifting off.
    w->moveDirections = std::move(path);
    w->moveOffset = offset;
    w->moveSpeed = speed;
    w->pauseOnTargetReach = 0.6f;
    // Matches the three headings of the gun below. As the gun goes through them in turn, three
    // requests cover the fan once; change the two numbers together.
    w->numOfProjectilesToRequest = 3;
    BossRequestedGun(w, {0, 0}, {{0, -1}, {-0.4f, -1}, {0.4f, -1}});
    return w;
}

// The dasher: crosses the screen fast, stops over `shootAt` for a volley of three, wraps.
BossPartQuick* BossDasher(RoundBuild& b, Vec2 pos, int hitPoints, MovementDirection dir,
                          float shootAt, int row) {
    auto* d = NewBossPart<BossPartQuick>(b, "BossDasher", pos, kDasherLook, 0.8f, hitPoints, row);
    d->movementDirection = dir;
    d->moveSpeed = 3.2f;
    d->xShootPosition = shootAt;
    d->delayBeforeMoving = 0.7f;
    // Three guns with one heading each, unlike the walker's one gun with three, so the volley
    // leaves from three places at once. The outer two lean slightly outwards, by about 9 degrees.
    BossRequestedGun(d, {-0.6f, -0.2f}, {{-0.15f, -1}});
    BossRequestedGun(d, {0, -0.3f}, {{0, -1}});
    BossRequestedGun(d, {0.6f, -0.2f}, {{0.15f, -1}});
    return d;
}

// The diver: shadows the ship, firing, then winds up and dives through the bottom.
BossPartDropDown* BossDiver(RoundBuild& b, Vec2 pos, int hitPoints, int row) {
    auto* d = NewBossPart<BossPartDropDown>(b, "BossDiver", pos, kDiverLook, 0.8f, hitPoints, row);
    d->horMoveSpeed = 1.4f;
    // A range in seconds, shortest wait first, after which the shadowing ends in a dive.
    d->minMaxTimeToDropDown = {2.5f, 4.5f};
    d->dropSpeed = 1.5f;
    d->dropSpeedUp = 9;
    d->bounceUpSpeed = 1.2f;
    // With a wait of 2.5 to 4.5 seconds before a dive, this leaves time for two to four shots from
    // above.
    d->secDelayBetweenProjShoot = 1.1f;
    BossRequestedGun(d, {0, -0.55f}, {{0, -1}});
    return d;
}

// The pod: a buzz saw that breaks away, spins and bounces round the screen.
BossPartSeperateShip* BossPod(RoundBuild& b, Vec2 pos, int hitPoints) {
    auto* p =
        NewBossPart<BossPartSeperateShip>(b, "BossPod", pos, kPodLook, 0.8f, hitPoints, 0, true);
    // The look has no window, so the row of 0 passed above goes unused; the final true gives the
    // pod the rigid body it needs to meet the walls.
    p->moveSpeed = 2.6f;
    p->hitMask = 1 << kWallLayer;
    auto* spin = p->gameObject().AddComponent<Rotate>();
    spin->rotateSpeed = 300;
    spin->randomSign = true;
    // The pod is docked until its turn in the chain comes, so the spin has to wait with it.
    spin->waitToActivate = true;
    return p;
}

// The top: bounces round the screen, swinging, its four guns spraying along their headings.
BossPartTop* BossTop(RoundBuild& b, Vec2 pos, int hitPoints, int row) {
    auto* t = NewBossPart<BossPartTop>(b, "BossTop", pos, kTopLook, 0.8f, hitPoints, row, true);
    t->moveSpeed = 1.5f;
    t->hitMask = 1 << kWallLayer;
    t->rotateSpeed = 0.9f;
    for (int i = 0; i < 4; ++i) {
        // The guns stand at 0, 90, 180 and 270 degrees, which puts them at the top, left, bottom
        // and right of the body.
        const float a = 90.0f * static_cast<float>(i);
        const float r = a * Mathf::Deg2Rad;
        // (-sin, cos) is the up axis turned by `a`, so at 90 degrees the gun sits at (-0.55, 0).
        // The list of headings is empty because the gun's rotation takes its place.
        EnemyShoot* gun = BossGun(t, {-std::sin(r) * 0.55f, std::cos(r) * 0.55f}, {}, 1.8f);
        gun->shootBasedOnRotation = true;
        // Turned by the same angle as its place on the circle, so the gun's up axis points away
        // from the centre, and turns with the top as it swings.
        gun->transform().SetLocalEulerAngles({0, 0, a});
    }
    return t;
}

GameObject* Round1() {
    RoundBuild b = NewRound("InvadersRound1", RoundType::Wave);
    // Ten enemies, listed bottom row first: squids without guns at 2.5 shield the crabs at 3.2,
    // which shoot every 3.5 seconds and carry the drops.
    Classic(b, {5, {{Kind::Squid, 1, 0}, {Kind::Crab, 1, 3.5f, 1, true}}, 3.2f, 0.6f, 0.35f, 0.2f});
    return b.root;
}

GameObject* Round2() {
    RoundBuild b = NewRound("InvadersRound2", RoundType::Wave);
    // The first formation to start leftwards. Its top row of saucers has two hit points each, so
    // the fifteen enemies take 20 points of damage in total.
    Classic(b, {5,
                {{Kind::Squid, 1, 3.0f}, {Kind::Crab, 1, 0}, {Kind::Saucer, 2, 4.0f, 1, true}},
                3.3f, 0.7f, 0.35f, 0.25f, MovementDirection::Left});
    return b.root;
}

// The first boss: a gun platform, then the walker docked above it, with two corner walkers
// circling as escorts.
GameObject* Round3() {
    RoundBuild b = NewRound("InvadersRound3", RoundType::Boss);
    // Offset 2.2 makes the path a square from (-1.1, 0.7) over (1.1, 0.7), (1.1, -1.5) and (-1.1,
    // -1.5) back to the start.
    CornerWalker(b, {-1.1f, 0.7f}, {Kind::Saucer, 2, 0, 1, true},
                 {MovementDirection::Right, MovementDirection::Down, MovementDirection::Left,
                  MovementDirection::Up},
                 2.2f, 1.4f, 0, 3);
    // Starts at the opposite corner of the same square and runs it in the same sense at the same
    // speed, so the two escorts stay diagonal to each other and do not meet.
    CornerWalker(b, {1.1f, -1.5f}, {Kind::Saucer, 2, 0},
                 {MovementDirection::Left, MovementDirection::Up, MovementDirection::Right,
                  MovementDirection::Down},
                 2.2f, 1.4f, 0, 3);
    auto* platform = BossPlatform(b, {0, 2.0f}, 12, 1.4f, 1);
    // Marks the head of the chain. The walker is reached through `next` and stays docked until its
    // turn.
    platform->isFirst = true;
    // From (1, 3.2) the legs of 2 units lead over (-1, 3.2), (-1, 1.2) and (1, 1.2) back to the
    // start.
    platform->next = BossWalker(b, {1.0f, 3.2f}, 10,
                                {MovementDirection::Left, MovementDirection::Down,
                                 MovementDirection::Right, MovementDirection::Up},
                                2.0f, 1.6f, 2);
    return b.root;
}

GameObject* Round4() {
    RoundBuild b = NewRound("InvadersRound4", RoundType::Challenge);
    b.round->randomRowEnemies = true;
    for (int i = 0; i < 5; ++i) {
        // Delays run from 0 to 1.8 seconds on the left and from 1.6 to 3.4 on the right, so the
        // second stream enters as the first one's last flier sets off.
        const float d = static_cast<float>(i) * 0.45f;
        // At x = 3.4 to either side the fliers start out of sight: on a 9:16 screen the view ends
        // at about 2.8.
        Flier(b, {-3.4f, 2.6f}, Kind::Saucer, MovementDirection::Right, d, 2.4f, true);
        Flier(b, {3.4f, 1.2f}, Kind::Squid, MovementDirection::Left, d + 1.6f, 2.4f, true);
    }
    return b.root;
}

GameObject* Round5() {
    RoundBuild b = NewRound("InvadersRound5", RoundType::Wave);
    // Three columns side by side, 1.5 units apart, with the same heading and speed, so they keep
    // their distance. Each has a face row of its own.
    Group(b, {-1.5f, 3.4f}, 3, {Kind::Crab, 1, 4.0f}, MovementDirection::Right, 0.02f, 1);
    Group(b, {0.0f, 3.4f}, 3, {Kind::Squid, 1, 0, 1, true}, MovementDirection::Right, 0.02f, 2);
    Group(b, {1.5f, 3.4f}, 3, {Kind::Crab, 1, 4.0f}, MovementDirection::Right, 0.02f, 3);
    // The sliders pass at 1.3 and 0.8, below the groups' lowest members at 2.0, and in opposite
    // directions. Both file their faces in row 4.
    Slider(b, {-1.0f, 1.3f}, {Kind::Saucer, 1, 0, 1, true}, MovementDirection::Right, 1.2f, 4);
    Slider(b, {1.0f, 0.8f}, {Kind::Saucer, 1, 0}, MovementDirection::Left, 1.2f, 4);
    BlackHole(b, {-1.7f, -0.2f});
    return b.root;
}

GameObject* Round6() {
    RoundBuild b = NewRound("InvadersRound6", RoundType::Wave);
    b.round->randomRowEnemies = true;
    // Four rows from 1.3 up to 3.4 fill face rows 1 to 4, which leaves row 5 for the dashers and
    // divers below.
    Classic(b, {5,
                {{Kind::Crab, 1, 3.0f},
                 {Kind::Squid, 1, 0},
                 {Kind::Saucer, 2, 3.5f, 1, true},
                 {Kind::Drone, 2, 0}},
                3.4f, 0.8f, 0.4f, 0.3f});
    // The two dashers mirror each other in side, heading and turning point, at different heights
    // so that they do not collide in the middle.
    Dasher(b, {-2.6f, 0.9f}, {Kind::Squid, 2, 0, 1, true}, MovementDirection::Right, 0.8f, 5);
    Dasher(b, {2.6f, 0.3f}, {Kind::Squid, 2, 0}, MovementDirection::Left, -0.8f, 5);
    // Both divers wait at 4.3, above the formation's top row at 3.4. Their ranges of waiting time
    // are shifted by a second, which makes a dive in step less likely.
    Diver(b, {-1.8f, 4.3f}, {Kind::Drone, 1, 0}, {3.0f, 6.0f}, 5);
    Diver(b, {1.8f, 4.3f}, {Kind::Drone, 1, 0, 1, true}, {4.0f, 7.0f}, 5);
    BlackHole(b, {1.7f, -0.4f});
    return b.root;
}

GameObject* Round7() {
    RoundBuild b = NewRound("InvadersRound7", RoundType::Wave);
    // Two rows of four take face rows 1 and 2; the walkers follow in row 3 and the bouncers in row
    // 4.
    Classic(b, {4, {{Kind::Squid, 1, 3.0f}, {Kind::Saucer, 2, 0}}, 3.3f, 0.8f, 0.4f, 0.3f});
    Walker(b, {-1.8f, 2.2f}, {Kind::Drone, 2, 3.0f, 1, true}, MovementDirection::Left, 0.02f, 3);
    Walker(b, {1.8f, 2.2f}, {Kind::Drone, 2, 3.0f, 1, true}, MovementDirection::Right, 0.02f, 3);
    Bouncer(b, {-1.0f, 1.0f}, {Kind::Crab, 2, 0, 1, true}, 4);
    Bouncer(b, {1.0f, 0.4f}, {Kind::Crab, 2, 0}, 4);
    // The turrets hold the upper corners. The round can end while they still stand, so their three
    // hit points do not hold the player up.
    Turret(b, {-2.2f, 4.3f}, {Kind::Drone, 3, 2.5f});
    Turret(b, {2.2f, 4.3f}, {Kind::Drone, 3, 2.5f});
    BlackHole(b, {0.0f, -0.3f});
    return b.root;
}

// The big boss: six parts of one fleet, each breaking away in turn: the gun platform, the
// walker, the dasher, the diver, the buzz-saw pod and the spinning top.
GameObject* Round8() {
    RoundBuild b = NewRound("InvadersRound8", RoundType::Boss);
    auto* platform = BossPlatform(b, {0, 1.3f}, 18, 1.6f, 1);
    platform->isFirst = true;
    // The core also fires homing missiles.
    GameObject* launcher = NewObject("MissileLauncher", &platform->transform());
    // A third gun beside the two cannons, with its own timer. As a child of the platform it
    // belongs to that part of the fleet and not to the ones that follow.
    launcher->transform().SetLocalPosition({0, -0.2f, 0});
    auto* missiles = launcher->AddComponent<EnemyShoot>();
    // The same gun type as for plain shots; the template name alone makes these missiles.
    missiles->projectilePrefab = kMissileTemplate;
    missiles->secsBetweenShot = 5.0f;
    missiles->audioOnShoot = Sound("enemy_shot.sfx");
    // From (-1.75, 2.05) the legs lead down to 0.05, right to x = 0.25, up again and back, a
    // closed square of 2 units.
    auto* walker = BossWalker(b, {-1.75f, 2.05f}, 14,
                              {MovementDirection::Down, MovementDirection::Right,
                               MovementDirection::Up, MovementDirection::Left},
                              2.0f, 2.0f, 2);
    auto* dasher = BossDasher(b, {1.75f, 2.05f}, 12, MovementDirection::Left, 0.0f, 3);
    auto* diver = BossDiver(b, {0, 3.3f}, 12, 4);
    auto* pod = BossPod(b, {-1.7f, 3.35f}, 8);
    auto* top = BossTop(b, {1.7f, 3.35f}, 14, 5);
    // The links set the order in which the parts break away and can be made only once the parts
    // exist. The top has no `next`, which ends the chain; a part missing here would not be reached
    // through it.
    platform->next = walker;
    walker->next = dasher;
    dasher->next = diver;
    diver->next = pod;
    pod->next = top;
    return b.root;
}

// The title backdrop: a flight of aliens crossing the screen; they escape, and the next
// flight comes.
GameObject* MenuFlight(const std::string& name, MovementDirection dir, float y, Kind kind) {
    RoundBuild b = NewRound(name, RoundType::Wave);
    // Starts beyond the edge opposite the heading, so a flight to the right enters from the left.
    const float x = dir == MovementDirection::Right ? -3.4f : 3.4f;
    for (int i = 0; i < 6; ++i) {
        GameObject* o = nullptr;
        // Every second alien flies half a unit higher, which makes a zigzag line; at 1.3 times the
        // normal size they read well behind the menu.
        Enemy(&b.root->transform(), "Flier", {x, y + (i % 2 ? 0.5f : 0.0f)}, {kind, 1, 0, 1.3f}, &o);
        auto* mv = o->AddComponent<ChallengeMovement>();
        mv->moveDirection = dir;
        mv->moveSpeed = 1.6f;
        // Delays run from 0 to 2.75 seconds. At a speed of 1.6 units a second the aliens follow
        // each other 0.88 units apart.
        mv->startDelay = static_cast<float>(i) * 0.55f;
        mv->oscillateY = true;
    }
    return b.root;
}

// ---- Projectiles -----------------------------------------------------------------------------

GameObject* Shot(const std::string& name, const std::string& art, int layer, float mass,
                 Vec2 size) {
    GameObject* o = NewObject(name);
    // The side a shot belongs to: Layers switches off contacts by layer, so a shot left on the
    // default layer would also meet the other shots.
    o->layer = layer;
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = Art(art);
    sr->sortingOrder = 6;
    auto* rb = o->AddComponent<Rigidbody2D>();
    // Shots are driven by force alone; gravity would bend their path and speed up the ones going
    // down.
    rb->gravityScale = 0;
    // With the same push a lighter body gains more speed, so the player's 0.22 picks up more than
    // twice as fast as the enemy's 0.5.
    rb->mass = mass;
    auto* box = o->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->size = size;
    return o;
}

GameObject* PlayerShot() {
    GameObject* o = Shot(kPlayerShotTemplate, "invaders/shot_player.svg", kPlayerShotLayer, 0.22f,
                         {0.12f, 0.36f});
    auto* p = o->AddComponent<Projectile>();
    p->timeAlive = 1.4f;
    // The damage component decides whom the shot hurts; the projectile itself is the same for both
    // sides.
    o->AddComponent<DamageEnemies>();
    return o;
}

GameObject* EnemyShot() {
    GameObject* o = Shot(kEnemyShotTemplate, "invaders/shot_enemy.svg", kEnemyShotLayer, 0.5f,
                         {0.16f, 0.16f});
    auto* p = o->AddComponent<Projectile>();
    p->timeAlive = 3.0f;
    o->AddComponent<DamagePlayer>();
    return o;
}

GameObject* Missile() {
    GameObject* o = Shot(kMissileTemplate, "invaders/missile.svg", kEnemyShotLayer, 1.0f,
                         {0.16f, 0.4f});
    // Shot sets no drag. The missile needs it because it is pushed all the time: drag limits the
    // speed that builds up and lets the old direction die away after a turn.
    o->GetComponent<Rigidbody2D>()->linearDrag = 1.6f;
    auto* p = o->AddComponent<HomingProjectile>();
    p->moveForce = 3.2f;
    p->timeAlive = 4.0f;
    // Well below the default of 20. In a frame of 1/60 second the missile closes about 4% of the
    // remaining angle instead of a third, so the ship can slip out of its way.
    p->turnSpeed = 2.5f;
    o->AddComponent<DamagePlayer>();
    return o;
}

// ---- Bombs ----------------------------------------------------------------------------------

// A dropped bomb: its body takes the flash colours; the spark on its fuse keeps its own.
GameObject* BombTemplate() {
    GameObject* o = NewObject(kBombTemplate);
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = Art("invaders/bomb.svg", 110);
    sr->sortingOrder = 7;
    auto* bomb = o->AddComponent<Bomb>();
    bomb->colors = {Color::Hex(0xF2494E), colors::yellow, Color::Hex(0x5CD6FF)};
    bomb->secsToExplode = 3.0f;
    // In units. The flash of BombBlastTemplate is sized to this reach, so change its end scale
    // along with it.
    bomb->radius = 2.5f;
    // Enough for enemies with one or two hit points, while the turrets with three survive a single
    // bomb.
    bomb->damage = 2;
    bomb->audioToPlayOnFlash = Sound("bomb_fuse.sfx");
    bomb->audioToPlayOnExplode = Sound("bomb_explode.sfx");
    bomb->blastPrefab = kBombBlastTemplate;
    GameObject* spark = NewObject("Spark", &o->transform());
    spark->transform().SetLocalPosition({0.24f, 0.3f, 0});
    auto* ssr = spark->AddComponent<SpriteRenderer>();
    ssr->sprite = Art("invaders/bomb_spark.svg", 120);
    ssr->sortingOrder = 8;
    // The burning fuse throbs.
    spark->AddComponent<ParticlePulse>();
    return o;
}

// The flash a bomb leaves: a fireball swelling to the blast's reach as it fades.
GameObject* BombBlastTemplate() {
    GameObject* o = NewObject(kBombBlastTemplate);
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = Art("invaders/bomb_blast.svg", 100);
    // Just below the particles at 40, so the sparks of the blast fly in front of the fireball, and
    // above ship, shots and enemies.
    sr->sortingOrder = 39;
    auto* flash = o->AddComponent<BlastFlash>();
    flash->startScale = 0.4f;
    flash->endScale = 2.4f;
    flash->seconds = 0.4f;
    return o;
}

// ---- Power-ups ------------------------------------------------------------------------------

template <class P>
GameObject* PowerUpTemplate(const std::string& name, const std::string& art) {
    GameObject* o = NewObject(name);
    o->tag = Tags::Upgrade;
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = Art(art, 120);
    sr->sortingOrder = 8;
    o->AddComponent<CircleCollider2D>()->isTrigger = true;
    // The collider was added on the line above; this fetches the same one to set its size.
    o->GetComponent<CircleCollider2D>()->radius = 0.3f;
    // In 6 seconds this covers 8.4 units, so a drop from a top row at 3.4 reaches -5, the bottom
    // of the view, as its time ends.
    o->AddComponent<PowerUpFallDown>()->movementSpeed = 1.4f;
    // P has to be a power-up with `maxTimeAlive` and `flashTime`; the effect on the ship is the
    // part in which the four templates differ.
    auto* p = o->AddComponent<P>();
    p->maxTimeAlive = 6.0f;
    // Counted from the start, which leaves the last 1.5 of its 6 seconds as a warning.
    p->flashTime = 4.5f;
    return o;
}

// A rising pop-up: "1" where a spark was collected, or a power-up's message.
GameObject* PointsTextTemplate() {
    GameObject* o = NewObject(kPointsTextTemplate);
    auto* t = o->AddComponent<TextMesh>();
    t->fontSize = 10;
    t->characterSize = 0.32f;
    t->color = colors::yellow;
    // Above the particles at 40, so that a burst does not hide the text.
    t->sortingOrder = 45;
    o->AddComponent<PointsText>()->moveSpeed = 1.2f;
    return o;
}

// ---- Shared scene pieces ----------------------------------------------------------------------

Camera* BuildCamera() {
    GameObject* camObj = NewObject("Main Camera");
    camObj->tag = "MainCamera";
    // Close to the play plane: a finger's sideways distance then dominates the steering.
    camObj->transform().SetPosition({0, 0, -1});
    auto* cam = camObj->AddComponent<Camera>();
    // Half the height of the view in units, so the view runs from -5 to 5. The walls, the grid,
    // the backdrop and the enemy positions are laid out for this value.
    cam->orthographicSize = 5;
    cam->backgroundColor = kSpace;
    auto* fx = camObj->AddComponent<AudioSource>();
    fx->playOnAwake = false;
    camObj->AddComponent<AudioPlayer>();
    camObj->AddComponent<CameraShake>();

    // At least 1, so a screen that has no size yet does not lead to a division by zero.
    const float h = static_cast<float>(std::max(Screen::height(), 1));
    const float w = static_cast<float>(std::max(Screen::width(), 1));
    const float viewW = 10.0f * w / h;
    // A margin round the view, so a camera shake never shows the edge.
    const float scale = std::max(10.0f / 19.2f, viewW / 10.8f) * 1.12f;
    GameObject* back = NewObject("Backdrop");
    auto* bsr = back->AddComponent<SpriteRenderer>();
    // The last argument follows the screen's height, 0.5 at 960 px, and is held between 0.25 and
    // 1.
    bsr->sprite = Sprite::Load("invaders/space.svg", 100, 0, std::clamp(h / 1920.0f, 0.25f, 1.0f));
    bsr->sortingLayerName = "Background";
    // Furthest back: the grid is in the same sorting layer at -50 and must lie in front.
    bsr->sortingOrder = -100;
    // On a 1080 x 1920 screen both ratios are 0.521, which times 1.12 gives 0.583; the 10.8 x 19.2
    // picture then covers 6.3 x 11.2 units of a view of 5.6 x 10. On a wider screen the width
    // decides.
    back->transform().SetLocalScale({scale, scale, 1});
    return cam;
}

AudioSource* Music(float volume) {
    GameObject* o = NewObject(Tags::BGM);
    auto* music = o->AddComponent<AudioSource>();
    music->loop = true;
    // The source has no clip of its own here; BGMAudioPlayer holds the clips and decides what
    // plays.
    music->playOnAwake = false;
    auto* bgm = o->AddComponent<BGMAudioPlayer>();
    bgm->gameAudio = {AudioClip::Load("sounds/invaders/space_loop.mus")};
    bgm->gameoverClip = AudioClip::Load("sounds/gameover.mus");
    bgm->maxBGMVolume = volume;
    bgm->maxBGMPitch = 1.15f;
    // Returned so that the title menu can hand the source to its sound button; the game scene does
    // not need it.
    return music;
}

void Bounds() {
    GameObject* o = NewObject("Bounds");
    o->tag = Tags::Bounds;
    o->AddComponent<ScreenBounds>();
}

// The walls around the play area that bouncing enemies turn on: triggers on their own layer.
void Walls() {
    // The camera's view: 5 units up and down from the centre, as wide as the screen's aspect.
    const float aspect = Screen::height() > 0 ? static_cast<float>(Screen::width()) / Screen::height() : 0.5625f;
    // Half the view in units: on a 9:16 screen the corner is at about (2.8, 5).
    const Vec2 hi{5 * aspect, 5}, lo = -hi;
    const float w = hi.x - lo.x, h = hi.y - lo.y;
    const struct {
        Vec2 pos, size;
    } walls[] = {{{lo.x - 0.1f, 0}, {0.2f, h + 1}},
                 {{hi.x + 0.1f, 0}, {0.2f, h + 1}},
                 {{0, hi.y + 0.1f}, {w + 1, 0.2f}},
                 {{0, lo.y - 0.1f}, {w + 1, 0.2f}}};
    // The walls are 0.2 thick and centred 0.1 outside the view, so their inner faces lie exactly
    // on its edges. The extra unit of length makes them overlap at the corners, which leaves no
    // gap for a bouncer flying diagonally.
    for (const auto& wall : walls) {
        GameObject* o = NewObject("BoundsCollider");
        o->tag = Tags::BoundsCollider;
        // Must be the layer in the bouncers' `hitMask`, or they would fly out of the view.
        o->layer = kWallLayer;
        o->transform().SetPosition({wall.pos.x, wall.pos.y, 0});
        auto* box = o->AddComponent<BoxCollider2D>();
        box->isTrigger = true;
        box->size = wall.size;
    }
}

void Particles() {
    auto* f = NewObject("ParticleFactory")->AddComponent<ParticleFactory>();
    // In front of ship, shots and enemies, with only the pop-up texts at 45 above it.
    f->sortingOrder = 40;
}

// The glowing grid behind the play area, larger than the view so that neither a camera shake
// nor a blast near the side shows its edge: 22 x 35 points on a phone's screen, coarse and faint
// enough to stay behind the play (and to keep the recorded GIF small). The grid switch builds it.
void Grid() {
    // Falls back to 9:16 when the screen has no height, just as Walls does, so both are laid out
    // for the same view.
    const float aspect = Screen::height() > 0 ? static_cast<float>(Screen::width()) / Screen::height() : 0.5625f;
    auto* g = NewObject("WarpingGrid")->AddComponent<WarpingGrid>();
    g->spacing = {0.32f, 0.32f};
    // Whole cells (plus a hair against rounding), centred on the view with a margin.
    const float cols = std::ceil((10 * aspect + 1.0f) / g->spacing.x), rows = std::ceil(11.0f / g->spacing.y);
    // Left, bottom, width and height. On a 9:16 screen 21 columns and 35 rows of 0.32 give 6.72 x
    // 11.2 units, from (-3.36, -5.6).
    g->size = {-cols * g->spacing.x / 2, -rows * g->spacing.y / 2, cols * g->spacing.x + 0.001f,
               rows * g->spacing.y + 0.001f};
    g->minLineWidth = 0.012f;
    g->maxLineWidth = 0.03f;
    g->gridColour = Color::Hex(0x9D7BFF, 0.26f);
    g->glowWidth = 0.08f;
    g->glowColour = Color::Hex(0x8A5CF0, 0.15f);
    g->drawTolerance = 0.006f;  // about half a pixel on a small phone
    g->sortingLayerName = "Background";
    // Between the backdrop at -100 and the play in front.
    g->sortingOrder = -50;
}

// The grid switch on the pause menu: it survives scene loads and builds or drops the grid.
void GridSwitch(GameObject* card, Vec2 pos) {
    Button* button = ui::IconButton(card, "GridToggle", "invaders/icon_grid_on.svg", pos, 150);
    // An object of its own and not a component on the button: it outlives the scene, while the
    // button goes with the pause menu.
    auto* status = NewObject("GridStatus")->AddComponent<GridStatus>();
    // These fields have to be set by the time GridStatus::Awake runs, since that is where it
    // subscribes to the button and shows the stored state.
    status->toggle = button;
    status->toggleImage = button->gameObject().GetComponent<Image>();
    status->onImage = Sprite::Load("invaders/icon_grid_on.svg", 100, 0, 1.5f);
    status->offImage = Sprite::Load("invaders/icon_grid_off.svg", 100, 0, 1.5f);
}

void Layers() {
    // Without a physics subsystem there are no contacts to filter, so the setup is skipped.
    if (auto* ps = Engine::Get().GetSubsystem<PhysicsSystem>()) {
        ps->IgnoreLayerCollision(kPlayerShotLayer, kPlayerShotLayer, true);
        ps->IgnoreLayerCollision(kEnemyShotLayer, kEnemyShotLayer, true);
        ps->IgnoreLayerCollision(kPlayerShotLayer, kEnemyShotLayer, true);
        // The guns sit on the ship, so its own shots start inside its reach and must pass through.
        // Enemy shots against the ship are left on.
        ps->IgnoreLayerCollision(kPlayerShotLayer, kShipLayer, true);
        // Walls ignore the shots, the ship and each other. Enemies are on none of these layers, so
        // the bouncers and the flying boss parts still meet the walls.
        for (int l : {kPlayerShotLayer, kEnemyShotLayer, kShipLayer, kWallLayer})
            ps->IgnoreLayerCollision(kWallLayer, l, true);
    }
}

// ---- Title menu ---------------------------------------------------------------------------

void BuildTitle() {
    BuildCamera();
    Bounds();
    Particles();
    // Kept for the sound button at the end of this function.
    AudioSource* music = Music(0.4f);

    GameObject* director = NewObject("MenuEnemyDirector");
    // The same tag that the GameManager carries in the game scene, so a search for the controller
    // finds the director here.
    director->tag = Tags::GameController;
    director->AddComponent<MenuEnemyDirector>()->menuRounds = MenuRoundTemplates();

    GameObject* hub = NewObject("InGameTitleController");
    auto* title = hub->AddComponent<shell::InGameTitleController>();
    title->GameId = kGameId;
    hub->AddComponent<shell::BackAndroid>()->ParentLeveleName = "HomeScene";

    GameObject* canvas = ui::Canvas("Canvas", 0);
    // A wider ribbon than most title menus, and a smaller name: it is long.
    Image* ribbon = ui::Picture(canvas, "Ribbon", "ui/ribbon.svg", {}, {1000, 250});
    // Anchors are fractions of the canvas, from (0, 0) at the bottom left to (1, 1) at the top
    // right, and offsets count from there. Pieces at the top thus have a negative y, and stay at
    // their edge when the screen's shape changes.
    ui::Anchor(&ribbon->gameObject(), {0.5f, 1}, {0, -230});
    Text* name = ui::Label(canvas, "Title", "Face Invaders", 76, {}, {720, 120});
    ui::Anchor(&name->gameObject(), {0.5f, 1}, {0, -220});

    Image* pill = ui::Pill(canvas, "BestRound", {0.5f, 1}, {0, -420}, {620, 120});
    // With nothing stored yet this is 0 and reads "Best: 0 waves"; only exactly 1 takes the
    // singular.
    const int best = PlayerPrefs::GetInt(RoundPersistentScore::KEY, 0);
    ui::Label(&pill->gameObject(), "BestRoundText",
              "Best: " + std::to_string(best) + (best == 1 ? " wave" : " waves"), 56, {0, 0},
              {580, 90}, colors::white);

    GameObject* shipObj = NewObject("TitleShip");
    // A picture only: it has no Player tag, body or guns, so a search for the ship does not find
    // it.
    shipObj->transform().SetPosition({0, -2.2f, 0});
    shipObj->transform().SetLocalScale({1.5f, 1.5f, 1});
    auto* ship = shipObj->AddComponent<SpriteRenderer>();
    ship->sprite = Art("invaders/ship.svg");
    ship->sortingOrder = 10;

    Button* play = ui::TextButton(canvas, "OnClickStart", "Play", {}, {620, 190},
                                  ui::ButtonStyle::Primary, 84);
    ui::Anchor(&play->gameObject(), {0.5f, 0}, {0, 520});
    Bind(play, title, &shell::InGameTitleController::OnClickStart);

    Image* hintPill = ui::Pill(canvas, "HintPill", {0.5f, 0}, {0, 330}, {900, 110});
    ui::Label(&hintPill->gameObject(), "Hint", "Slide to steer. Your guns fire by themselves!",
              42, {0, 0}, {860, 80}, colors::white);

    Button* home = ui::IconButton(canvas, "onClickHome", "ui/icon_home.svg", {}, 150);
    ui::Anchor(&home->gameObject(), {0, 0}, {130, 130});
    Bind(home, title, &shell::InGameTitleController::onClickHome);

    // How to play, behind the info button.
    GameObject* info = ui::Fill(canvas, "infoScreen", colors::veil);
    // The card and its contents are children of the full-screen veil, so switching `info` shows or
    // hides them together.
    Image* infoCard = ui::Card(info, "Card", {0, 60}, {900, 1000}, colors::cream);
    GameObject* ic = &infoCard->gameObject();
    ui::Label(ic, "Title", "How to play", 80, {0, 390}, {800, 110}, colors::purple);
    const struct {
        const char* icon;
        const char* text;
    } tips[] = {{"invaders/ship.svg", "Slide your finger (or use the arrows) to steer."},
                {"invaders/shot_player.svg", "Your guns fire by themselves."},
                {"ui/icon_small_star.svg", "Fly through the sparks: each is a point."},
                {"invaders/powerup_double.svg", "Catch power-ups for a boost."},
                {"invaders/bomb_icon.svg", "Tap above your ship to drop a bomb (right-click or B)."},
                {"invaders/ship_module.svg", "Spend points in the shop between waves."}};
    // The count must match the table above; an extra tip needs both.
    for (int i = 0; i < 6; ++i) {
        // Lines are 124 apart, from 250 down to -370, which keeps the sixth inside the card's
        // lower edge at -500.
        const float y = 250.0f - 124.0f * static_cast<float>(i);
        ui::Picture(ic, "TipIcon", tips[i].icon, {-350, y}, {100, 100});
        ui::Label(ic, "Tip", tips[i].text, 40, {60, y}, {700, 130}, colors::ink, TextAnchor::MiddleLeft);
    }
    // Made after the info screen so that, as a later sibling, it lies over the veil and can be
    // pressed again to close it.
    Button* infoButton = ui::IconButton(canvas, "Toggle", "ui/icon_info.svg", {}, 150);
    ui::Anchor(&infoButton->gameObject(), {1, 1}, {-130, -430});
    auto* infoToggle = infoButton->gameObject().AddComponent<InfoScreenToggle>();
    infoToggle->infoScreen = info;
    // The Play button and the hint would show around or under the card, so they give way while it
    // is open.
    infoToggle->objectsToHide = {&play->gameObject(), &hintPill->gameObject()};
    infoToggle->openInfoImage = Sprite::Load("ui/icon_info.svg", 100, 0, 1.5f);
    infoToggle->closeInfoImage = Sprite::Load("ui/icon_close.svg", 100, 0, 1.5f);
    infoToggle->buttonImage = infoButton->gameObject().GetComponent<Image>();
    Bind(infoButton, infoToggle, &InfoScreenToggle::Toggle);

    Button* mute = ui::IconButton(canvas, "OnClickVolume", "ui/icon_sound_on.svg", {}, 150);
    ui::Anchor(&mute->gameObject(), {1, 0}, {-130, 130});
    auto* ac = mute->gameObject().AddComponent<shell::AudioController>();
    ac->on = Sprite::Load("ui/icon_sound_on.svg", 100, 0, 1.5f);
    ac->off = Sprite::Load("ui/icon_sound_off.svg", 100, 0, 1.5f);
    ac->ButtonImage = mute->gameObject().GetComponent<Image>();
    ac->audioSource = music;
    Bind(mute, ac, &shell::AudioController::OnClickVolume);
}

// ---- Game -----------------------------------------------------------------------------------

struct Ship {
    GameObject* root = nullptr;
    PlayerHealth* health = nullptr;
};

PlayerShoot* Gun(GameObject* parent, const std::string& name, Vec3 pos, const char* tag) {
    GameObject* g = NewObject(name, &parent->transform());
    // Tells the main gun from the two wing guns, which are otherwise built alike.
    g->tag = tag;
    g->transform().SetLocalPosition(pos);
    auto* shoot = g->AddComponent<PlayerShoot>();
    shoot->bulletPrefab = kPlayerShotTemplate;
    shoot->audioOnShoot = Sound("laser.sfx");
    shoot->secsBetweenShot = 0.3f;
    // A shot lives 1.4 seconds and one leaves every 0.3, so about five are in the air at once;
    // eight leaves room for a faster rate.
    shoot->numToPool = 8;
    return shoot;
}

Ship BuildShip() {
    Ship s;
    GameObject* o = NewObject("Player");
    s.root = o;
    o->tag = Tags::Player;
    o->layer = kShipLayer;
    // The constant comes from PlayerHealth, so the first start and a later respawn share one
    // position.
    o->transform().SetPosition(PlayerHealth::SPAWN_POSITION);
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    // The hull has to stay upright, since the guns and modules are children and would turn with
    // it.
    rb->constraints = RigidbodyConstraints2D::FreezeRotation;
    auto* box = o->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->size = {0.62f, 0.7f};
    auto* hull = o->AddComponent<SpriteRenderer>();
    hull->sprite = Art("invaders/ship.svg", 110);
    hull->sortingOrder = 10;

    // The main gun with its kick, and two module guns at the wings that the shop adds.
    GameObject* cannon = NewObject("Cannon", &o->transform());
    // The cannon is a holder between ship and gun: it can be switched off as a whole, which
    // PlayerComponentDisabler is given below. BuildShop finds the gun through these two names.
    cannon->tag = Tags::ShootModules;
    cannon->transform().SetLocalPosition({0, 0.28f, 0});
    PlayerShoot* main = Gun(cannon, "MainGun", {0, 0.1f, 0}, Tags::MainShootModule);
    main->gameObject().AddComponent<ShootRecoilImpl>()->Recoil = 0.06f;
    std::vector<Ref<GameObject>> modules;
    // -1 is the left wing and 1 the right, so the modules sit at x = -0.42 and 0.42.
    for (float side : {-1.0f, 1.0f}) {
        GameObject* pod = NewObject(side < 0 ? "ModuleLeft" : "ModuleRight", &o->transform());
        pod->tag = Tags::ShootModules;
        pod->transform().SetLocalPosition({side * 0.42f, 0.0f, 0});
        auto* psr = pod->AddComponent<SpriteRenderer>();
        psr->sprite = Art("invaders/ship_module.svg", 110);
        // One below the hull at 10, so the modules look attached behind it.
        psr->sortingOrder = 9;
        Gun(pod, "ModuleGun", {0, 0.2f, 0}, Tags::ShootModules);
        // Kept for PlayerShootModules, which manages the wing guns, and for the health component's
        // list of sprites.
        modules.emplace_back(pod);
    }

    GameObject* shield = NewObject("Shield", &o->transform());
    shield->tag = Tags::Player;
    auto* ssr = shield->AddComponent<SpriteRenderer>();
    ssr->sprite = Art("invaders/shield.svg", 130);
    ssr->sortingOrder = 12;
    auto* sc = shield->AddComponent<CircleCollider2D>();
    sc->isTrigger = true;
    sc->radius = 0.58f;
    shield->AddComponent<Shield>();
    // Off until it is bought; BuildShop looks it up by the name "Shield" and gives it to the shop
    // item.
    shield->SetActive(false);

    auto* shootController = o->AddComponent<PlayerShootController>();
    (void)shootController;
    o->AddComponent<PlayerShootModules>()->shootModules = modules;
    auto* health = o->AddComponent<PlayerHealth>();
    health->spriteRenderers = {hull};
    // Adds the wing modules after the hull, so that the health component treats the visible ship
    // as one; the shield's sprite is not in the list.
    for (auto& m : modules) health->spriteRenderers.emplace_back(m->GetComponent<SpriteRenderer>());
    health->audioOnPlayerDeath = AudioClip::Load("sounds/explosion.sfx");
    o->AddComponent<PlayerComponentDisabler>()->components = {cannon};
    o->AddComponent<PlayerController>();
    o->AddComponent<PowerUpCollector>();
    auto* drag = o->AddComponent<MovementGridForceApplication>();
    drag->radius = 1.2f;
    drag->forceMultiplier = 1.5f;
    // The ship draws nearby sparks in, so the player can collect them.
    auto* magnet = o->AddComponent<ParticleEffector>();
    magnet->effectorType = ParticleEffector::EffectorType::Attraction;
    // More than twice the reach of a black hole's 3.2 units, so sparks drift to the ship from most
    // of the play area.
    magnet->distance = 7.0f;
    magnet->force = 0.012f;
    GameObject* magnetSwitch = NewObject("EffectorSwitch", &o->transform());
    // Given the magnet it governs. In the game scene the other effectors are the black holes,
    // whose pull would otherwise compete with the ship's.
    magnetSwitch->AddComponent<DisableEffectWhenAnotherEffectorInScene>()->particleEffector = magnet;
    auto* bombs = o->AddComponent<BombManager>();
    bombs->bombPrefab = kBombTemplate;
    // Matches the "x1" that BuildHud writes into the bomb counter.
    bombs->initialBombCount = 1;
    s.health = health;
    return s;
}

// ---- The shop ---------------------------------------------------------------------------------

struct ShopItemLook {
    // Makes the object name: "Life" becomes "BuyLife".
    const char* key;
    const char* title;
    const char* icon;
    // How many level marks the cell shows.
    int pips;
};

// One item cell: its card (the buy button "Buy<key>"), icon, title, pips, price and cover.
template <class Item>
Item* ShopItem(GameObject* grid, ShopPurchaseAction* till, const ShopItemLook& look, Vec2 pos) {
    Image* card = ui::Card(grid, std::string("Buy") + look.key, pos, {440, 250}, colors::white);
    GameObject* c = &card->gameObject();
    // The card itself becomes the button, so a press anywhere on the cell buys.
    auto* button = c->AddComponent<Button>();
    button->targetGraphic = card;
    ui::Picture(c, "Icon", look.icon, {-140, 35}, {110, 110});
    ui::Label(c, "Title", look.title, 40, {50, 65}, {280, 60}, colors::purple);
    auto* pips = c->AddComponent<PointsImages>();
    for (int i = 0; i < look.pips; ++i) {
        // Pips start at x = -10 and are 52 apart; a fourth one ends at 146 + 20 = 166, inside the
        // card's half width of 220.
        const Vec2 at{-10 + 52.0f * static_cast<float>(i), 5};
        // The empty slot lies under the lit pip at the same place. PointsImages gets the lit ones
        // alone, so hiding one uncovers its slot.
        ui::Picture(c, "PipSlot", "invaders/pip_off.svg", at, {40, 40});
        pips->images.emplace_back(ui::Picture(c, "Pip", "invaders/pip_on.svg", at, {40, 40}));
    }
    Image* price = ui::Pill(c, "PricePill", {0.5f, 0}, {0, 55}, {300, 76});
    ui::Picture(&price->gameObject(), "Star", "ui/icon_small_star.svg", {-95, 0}, {56, 56});
    Text* cost = ui::Label(&price->gameObject(), "Price", "10", 44, {25, 2}, {180, 70}, colors::white);
    // Made after icon, title, pips and price so that it dims them all; the item gets it as
    // `foreground`.
    GameObject* cover = ui::Fill(c, "Cover", Color{0.17f, 0.14f, 0.25f, 0.55f});
    // Item needs the three fields set below. What it buys and further links, such as the gun or
    // the shield, are set by BuildShop.
    auto* item = c->AddComponent<Item>();
    item->foreground = cover;
    item->pointsImages = pips;
    item->pointsText = cost;
    // All cells share one till. The lambda holds plain pointers, which is enough because the
    // item's card lies under the panel that carries the till, so they go together.
    button->onClick.Subscribe(*till, [till, item] { till->DoAction(item); });
    return item;
}

GameObject* BuildShop(GameManager* gm) {
    // Order 5 puts the shop over the HUD at 0 and under the pause menu at 8.
    GameObject* shopCanvas = ui::Canvas("ShopCanvas", 5);
    GameObject* panel = ui::Fill(shopCanvas, "ShopPanel", colors::veil);
    Image* card = ui::Card(panel, "Card", {0, -40}, {980, 1560}, colors::cream);
    GameObject* grid = &card->gameObject();
    ui::Label(grid, "Title", "Upgrade your ship", 72, {0, 690}, {900, 100}, colors::purple);
    ui::Label(grid, "Hint", "Spend your points. Prices double.", 40, {0, 610}, {900, 60});
    auto* till = panel->AddComponent<ShopPurchaseAction>();
    till->audioOnPurchase = AudioClip::Load("sounds/coin.sfx");

    // BuildShip must have run before. Without a ship the gun and the shield stay null and the
    // items are built without their targets.
    GameObject* player = GameObject::FindWithTag(Tags::Player);
    PlayerShoot* mainGun = nullptr;
    GameObject* shield = nullptr;
    if (player) {
        // The path repeats the object names given in BuildShip; renaming one there breaks the link
        // here.
        if (Transform* t = player->transform().Find("Cannon/MainGun")) mainGun = t->gameObject().GetComponent<PlayerShoot>();
        if (Transform* t = player->transform().Find("Shield")) shield = &t->gameObject();
    }
    std::vector<Ref<GameObject>> buttons;
    // Fills two columns from the top, left before right: cell 3 is row 1, column 1, at (230, 160),
    // and cell 7 is at (230, -400).
    auto cell = [](int i) -> Vec2 {
        const int row = i / 2, col = i % 2;
        return {col == 0 ? -230.0f : 230.0f, 440.0f - 280.0f * static_cast<float>(row)};
    };
    buttons.emplace_back(&ShopItem<ExtraLifeActionable>(grid, till, {"Life", "Extra life", "invaders/ship.svg", 3}, cell(0))->gameObject());
    buttons.emplace_back(&ShopItem<ExtraBombActionable>(grid, till, {"Bomb", "Extra bomb", "invaders/bomb_icon.svg", 4}, cell(1))->gameObject());
    auto* sh = ShopItem<ShieldActionable>(grid, till, {"Shield", "Shield", "invaders/shield.svg", 4}, cell(2));
    sh->shield = shield;
    buttons.emplace_back(&sh->gameObject());
    auto* mod = ShopItem<ShootModuleActionable>(grid, till, {"Guns", "Wing guns", "invaders/ship_module.svg", 2}, cell(3));
    // The ship's object is named "Player" as well as tagged so, which lets the tag serve as its
    // name.
    mod->objectName = Tags::Player;
    buttons.emplace_back(&mod->gameObject());
    auto* shot = ShopItem<ExtraShotActionable>(grid, till, {"Burst", "Burst +1", "invaders/powerup_double.svg", 3}, cell(4));
    // This item and the damage item below are handed the main gun and not the wing guns.
    shot->playerShoot = mainGun;
    buttons.emplace_back(&shot->gameObject());
    auto* dmg = ShopItem<ShootDamageActionable>(grid, till, {"Damage", "Damage +1", "invaders/powerup_shootspeed.svg", 3}, cell(5));
    dmg->playerShoot = mainGun;
    buttons.emplace_back(&dmg->gameObject());
    buttons.emplace_back(&ShopItem<UpgradeShipSpeedActionable>(grid, till, {"Speed", "Ship speed", "invaders/powerup_speed.svg", 4}, cell(6))->gameObject());
    auto* rate = ShopItem<UpgradeShootSpeedActionable>(grid, till, {"FireRate", "Fire rate", "invaders/shot_player.svg", 4}, cell(7));
    // Four steps, one for each pip, bring the 0.3 seconds between shots down to 0.2.
    rate->secsBetweenShotDecrements = 0.025f;
    buttons.emplace_back(&rate->gameObject());

    Button* close = ui::TextButton(grid, "CloseShop", "Next wave", {0, -665}, {560, 150},
                                   ui::ButtonStyle::Primary, 62);
    // Goes to the manager and not to the ShopController, since the next round has to follow.
    close->onClick.Subscribe(gm, &GameManager::CloseShop);
    auto* anim = panel->AddComponent<ButtonAnimationController>();
    // Even entries are in the left column and odd ones in the right, just as `cell` places them,
    // so the buttons must be pushed in the order of their cells.
    for (size_t i = 0; i < buttons.size(); ++i)
        (i % 2 == 0 ? anim->buttonLeftAnimators : anim->buttonRightAnimators).push_back(buttons[i]);
    // On the canvas and not on the panel it controls, so it stays active while the panel is
    // hidden.
    auto* shop = shopCanvas->AddComponent<ShopController>();
    shop->shopPanel = panel;
    shop->closeShopButton = close;
    shop->animationController = anim;
    shop->audioOnShopClose = AudioClip::Load("sounds/whoosh.sfx");
    return shopCanvas;
}

struct Hud {
    GameObject* ui = nullptr;
    Text* roundText = nullptr;
    GameObject* pauseButton = nullptr;
};

Hud BuildHud() {
    Hud h;
    h.ui = ui::Canvas("Canvas", 0);
    h.ui->tag = Tags::UI;
    GameObject* root = h.ui;

    const ui::LabelledPill lives = ui::Counter(root, "LivesPill", {0, 1}, {200, -110}, {300, 120},
                                              "ShipIcon", "invaders/ship.svg", "LivesText", "x2",
                                              {{-80, 0}, {80, 88}, {40, 2}, {150, 100}, 64});
    // Lives and bombs use the same PlayerItemUI component, so the tag is what tells the two
    // counters apart.
    lives.pill->gameObject().tag = Tags::LivesUI;
    lives.pill->gameObject().AddComponent<PlayerItemUI>()->livesText = lives.text;

    const ui::LabelledPill bombs = ui::Counter(root, "BombPill", {0, 1}, {200, -250}, {300, 120},
                                              "BombIcon", "invaders/bomb_icon.svg", "BombText",
                                              "x1", {{-80, 4}, {84, 92}, {40, 2}, {150, 100}, 64});
    bombs.pill->gameObject().tag = Tags::BombUI;
    bombs.pill->gameObject().AddComponent<PlayerItemUI>()->livesText = bombs.text;

    const ui::LabelledPill score =
        ui::Counter(root, "ScorePill", {0.5f, 1}, {0, -110}, {320, 120}, "StarIcon", ui::kStarIcon,
                    "ScoreText", "0000", {{-100, 0}, {90, 90}, {40, 2}, {200, 100}, 64});
    score.pill->gameObject().tag = Tags::PointsUI;
    // Score sits on the text it writes, one level below the tagged pill; BuildGame finds it by
    // searching the canvas's children.
    score.text->gameObject().AddComponent<Score>();
    auto* pops = score.pill->gameObject().AddComponent<PointPopUpUI>();
    pops->pointsTextPrefab = kPointsTextTemplate;

    Button* pauseButton = ui::IconButton(root, "pauseButton", "ui/icon_pause.svg", {}, 140);
    ui::Anchor(&pauseButton->gameObject(), {1, 1}, {-120, -110});
    h.pauseButton = &pauseButton->gameObject();

    // Made before the round text so that it lies behind it, and handed to RoundText as its
    // background.
    Image* band = ui::Card(root, "RoundBand", {0, 240}, {1180, 300}, Color{0.17f, 0.14f, 0.25f, 0.55f});
    h.roundText = ui::Label(root, "RoundText", "", 110, {0, 240}, {1000, 300}, colors::yellow);
    h.roundText->gameObject().AddComponent<RoundText>()->background = band;
    return h;
}

void BuildGame() {
    // The layer rules come first, so they hold before a body exists.
    Layers();
    BuildCamera();
    Bounds();
    Walls();
    Particles();
    Grid();
    Music(0.4f);

    // One navigation hub serves the button rows of both the pause menu and the results panel.
    shell::InGameTitleController* nav = ui::NavigationHub(kGameId);

    auto* faces = NewObject("CustomSpriteController")
                      ->AddComponent<characters::InGameCustomSpriteController>();

    Hud hud = BuildHud();

    GameObject* gmObj = NewObject("GameManager");
    gmObj->tag = Tags::GameController;
    gmObj->transform().SetPosition({0, 0.5f, 0});
    // Made early because the shop's close button subscribes to it; its own links are filled in at
    // the end, when the other parts exist.
    auto* gm = gmObj->AddComponent<GameManager>();

    Ship ship = BuildShip();
    GameObject* shopCanvas = BuildShop(gm);

    // Pause.
    GameObject* pauseCanvas = ui::Canvas("PauseCanvas", 8);
    GameObject* pauseMenu = ui::Fill(pauseCanvas, "pauseMenu", colors::veil);
    Image* pcard = ui::Card(pauseMenu, "Card", {0, 0}, {860, 1100}, colors::cream);
    GameObject* pc = &pcard->gameObject();
    ui::Label(pc, "Title", "Paused", 90, {0, 430}, {700, 120}, colors::purple);
    // Wave, Best and Points in this order; the assignments to the pause handler below rely on the
    // index.
    Text* figures[3] = {};
    const char* captions[3] = {"Wave", "Best", "Points"};
    for (int i = 0; i < 3; ++i) {
        // Three columns at x = -260, 0 and 260.
        const float x = -260.0f + 260.0f * static_cast<float>(i);
        ui::Label(pc, std::string("Pause") + captions[i] + "Caption", captions[i], 44, {x, 310}, {240, 60});
        figures[i] = ui::Label(pc, std::string("Pause") + captions[i] + "Text", "0", 80, {x, 230}, {240, 100},
                               colors::orange);
    }
    Button* resume = ui::TextButton(pc, "Resume", "Resume", {0, 60}, {560, 170},
                                    ui::ButtonStyle::Primary, 70);
    Button* sound = ui::IconButton(pc, "Toggle", "ui/icon_sound_on.svg", {-110, -130}, 150);
    GridSwitch(pc, {110, -130});
    auto* toggle = sound->gameObject().AddComponent<AudioToggle>();
    toggle->audioNonMutedImage = Sprite::Load("ui/icon_sound_on.svg", 100, 0, 1.5f);
    toggle->audioMutedImage = Sprite::Load("ui/icon_sound_off.svg", 100, 0, 1.5f);
    toggle->buttonImage = sound->gameObject().GetComponent<Image>();
    Bind(sound, toggle, &AudioToggle::Toggle);
    ui::NavigationRow(pc, nav, {0, -360}, 230, 160);
    // On the HUD canvas, not on the menu, so that it stays active and can open the menu while that
    // is hidden.
    auto* pause = hud.ui->AddComponent<PauseHandler>();
    pause->pauseButton = hud.pauseButton->GetComponent<Button>();
    pause->pauseMenu = pauseMenu;
    pause->currentRoundText = figures[0];
    pause->highestRoundText = figures[1];
    pause->pointsText = figures[2];
    // The true includes inactive children in the search.
    pause->scoreHandler = hud.ui->GetComponentInChildren<Score>(true);
    pause->objectsToHide = {hud.pauseButton};
    Bind(resume, pause, &PauseHandler::Resume);
    Bind(hud.pauseButton->GetComponent<Button>(), pause, &PauseHandler::Pause);

    // Results.
    const ui::ResultsFrame frame = ui::ResultsPanel({0, -30});
    GameObject* resultCanvas = frame.canvas;
    GameObject* over = frame.gameOver;
    GameObject* p = frame.panel;
    ui::PanelTitle(p, "ResultTitle", "Game over");
    const ui::ScoreColumn wave = ui::ResultFigures(p, {215, 220}, "RoundCaption", "Wave",
                                                   "ResultRound", "1", "BestText", 38, 400);
    Text* reached = wave.score;
    Text* best = wave.best;
    Text* points = ui::Label(p, "ScoreText", "", 40, {215, 40}, {400, 60});
    ui::NavigationRow(p, nav, {0, -330}, 250, 180);
    // The share button clear of the points line above and of the navigation row below.
    const ui::SharePieces share = ui::ShareOverlay(resultCanvas, {0, -30}, {215, -85}, 150);
    // On the canvas rather than on `over`, because it hides that object at the start and must
    // still be able to show it.
    auto* overHandler = resultCanvas->AddComponent<GameOverUIHandler>();
    overHandler->panel = over;
    overHandler->gameManager = gm;
    overHandler->roundText = reached;
    overHandler->bestText = best;
    overHandler->scoreText = points;
    // The pause handler lists the same button: it gives way to either panel.
    overHandler->objectsToHide = {hud.pauseButton};

    // The manager comes last, since these are links to objects made above. A new collaborator has
    // to be built before this point.
    gm->shop = shopCanvas;
    gm->player = ship.root;
    // Template names, not objects; the order of the list is the order of play.
    gm->roundPrefabs = RoundTemplates();
    gm->gameOverHandler = overHandler;
    gm->audioOnWaveComplete = Sound("wave_complete.sfx");
    gm->pause = pause;
    gm->CustomSpriteControl = faces;
    gm->gifShare = share.gif;
    gm->ShareUI = share.group;

    NewObject("RoundProgressHelper")->AddComponent<RoundProgressHelper>()->gameManager = gm;
}

}  // namespace

// Each name must be registered in RegisterScenes. The list is built on first use and kept, so the
// reference stays valid; adding a round means adding it here, in RegisterScenes and as a builder.
const std::vector<std::string>& RoundTemplates() {
    static const std::vector<std::string> names = {
        "InvadersRound1", "InvadersRound2", "InvadersRound3", "InvadersRound4",
        "InvadersRound5", "InvadersRound6", "InvadersRound7", "InvadersRound8"};
    return names;
}

// The same for the title backdrop, handed to the MenuEnemyDirector.
const std::vector<std::string>& MenuRoundTemplates() {
    static const std::vector<std::string> names = {"InvadersMenuFlightA", "InvadersMenuFlightB",
                                                   "InvadersMenuFlightC"};
    return names;
}

// Hands the engine functions, not finished objects, so a template or scene is built when it is
// asked for.
void RegisterScenes(Engine& engine) {
    engine.RegisterTemplate("InvadersRound1", Round1);
    engine.RegisterTemplate("InvadersRound2", Round2);
    engine.RegisterTemplate("InvadersRound3", Round3);
    engine.RegisterTemplate("InvadersRound4", Round4);
    engine.RegisterTemplate("InvadersRound5", Round5);
    engine.RegisterTemplate("InvadersRound6", Round6);
    engine.RegisterTemplate("InvadersRound7", Round7);
    engine.RegisterTemplate("InvadersRound8", Round8);
    // MenuFlight takes arguments and a builder takes none, so a lambda supplies heading, height
    // and kind. The three flights differ in height and alternate in direction.
    engine.RegisterTemplate("InvadersMenuFlightA", [] {
        return MenuFlight("InvadersMenuFlightA", MovementDirection::Right, 2.2f, Kind::Saucer);
    });
    engine.RegisterTemplate("InvadersMenuFlightB", [] {
        return MenuFlight("InvadersMenuFlightB", MovementDirection::Left, 1.0f, Kind::Squid);
    });
    engine.RegisterTemplate("InvadersMenuFlightC", [] {
        return MenuFlight("InvadersMenuFlightC", MovementDirection::Right, 0.0f, Kind::Crab);
    });
    // The name appears twice, once for the registry and once for the object itself; keep both
    // equal to the entry in DropList.
    engine.RegisterTemplate("InvadersPowerUpBonus", [] {
        return PowerUpTemplate<BonusScorePowerUp>("InvadersPowerUpBonus", "invaders/powerup_bonus.svg");
    });
    engine.RegisterTemplate("InvadersPowerUpDouble", [] {
        return PowerUpTemplate<DoubleShotPowerUp>("InvadersPowerUpDouble", "invaders/powerup_double.svg");
    });
    engine.RegisterTemplate("InvadersPowerUpShootSpeed", [] {
        return PowerUpTemplate<ShootSpeedPowerUp>("InvadersPowerUpShootSpeed",
                                                  "invaders/powerup_shootspeed.svg");
    });
    engine.RegisterTemplate("InvadersPowerUpSpeed", [] {
        return PowerUpTemplate<SpeedBoostPowerUp>("InvadersPowerUpSpeed", "invaders/powerup_speed.svg");
    });
    engine.RegisterTemplate(kPointsTextTemplate, PointsTextTemplate);
    engine.RegisterTemplate(kBombTemplate, BombTemplate);
    engine.RegisterTemplate(kBombBlastTemplate, BombBlastTemplate);
    // No parent and the origin, for a hole that is spawned on its own; the rounds call
    // BlackHoleObject directly.
    engine.RegisterTemplate(kBlackHoleTemplate, [] { return BlackHoleObject(nullptr, {}); });
    engine.RegisterTemplate(kPlayerShotTemplate, PlayerShot);
    engine.RegisterTemplate(kEnemyShotTemplate, EnemyShot);
    engine.RegisterTemplate(kMissileTemplate, Missile);
    // The scenes use the templates above by name while they run, so both kinds are registered
    // together.
    engine.RegisterScene(kTitleScene, BuildTitle);
    engine.RegisterScene(kGameScene, BuildGame);
}

}  // namespace Invaders
