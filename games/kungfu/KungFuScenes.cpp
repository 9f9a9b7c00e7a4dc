/*
 * Builds the title menu and the match in code, along with the templates instantiated during play.
 * RegisterScenes gives the engine one builder function per template and scene; a scene builder
 * creates the objects, adds their components and connects their fields. Small helpers make the
 * sprites, and Anims() supplies one shared set of animation controllers. Components such as
 * GameTimer and Her find other objects by name or tag in Start, and clips address child objects by
 * name, so a string changed here must also change where it is looked up.
 */
#include "games/kungfu/KungFuScenes.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "characters/InGameCustomSpriteController.h"
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "games/kungfu/Attacker.h"
#include "games/kungfu/AudioControllerKungFu.h"
#include "games/kungfu/CameraMovement.h"
#include "games/kungfu/FadeIn.h"
#include "games/kungfu/GameTimer.h"
#include "games/kungfu/Health.h"
#include "games/kungfu/Her.h"
#include "games/kungfu/LimitBreak.h"
#include "games/kungfu/MainGame.h"
#include "games/kungfu/MoveController.h"
#include "games/kungfu/ParallaxBackground.h"
#include "games/kungfu/ParticleComp.h"
#include "games/kungfu/Player.h"
#include "games/kungfu/Soul.h"
#include "games/kungfu/SoulPointDisplay.h"
#include "games/kungfu/Spawner.h"
#include "games/kungfu/WarningHUD.h"
#include "games/kungfu/WarningMsg.h"
#include "shell/GameOverKit.h"
#include "shell/GifShare.h"
#include "shell/InGameTitleController.h"
#include "shell/ScoreManager.h"
#include "shell/TitleKit.h"
#include "shell/UiKit.h"

using namespace engine;
namespace ui = shell::ui;
namespace colors = shell::ui::colors;

namespace kungfu {
namespace {

using ClipPtr = std::shared_ptr<const AnimationClip>;
using ControllerPtr = std::shared_ptr<const AnimatorController>;

// Sorting orders on the default layer, back to front.
constexpr int kSkyOrder = -100, kWallOrder = -90, kGateOrder = -80, kFloorOrder = -70,
              kShadowOrder = -60, kZoneOrder = -50, kHerOrder = 10, kAttackerOrder = 20,
              kFighterOrder = 30, kBarOrder = 40, kFxOrder = 50, kSoulOrder = 60;

// The fighter's frame (240 x 240 px, pivot at the feet): the face circle's centre and size.
constexpr Vec3 kFaceOffset{0.08f, 1.82f, 0};
constexpr float kFaceScale = 0.86f / 5.0f;  // a 500 px face at 100 px/unit into the 86 px ring
// The head frame's ring centre lies 10 px left of its picture's centre.
constexpr Vec3 kHeadFrameOffset{0.18f, 1.82f, 0};

// Parallax shares of the camera's movement: the far sky nearly keeps up with the view.
constexpr float kSkyParallax = 0.85f, kWallParallax = 0.5f;

SpritePtr WorldSprite(const std::string& asset, float svgScale = 2) {
    return Sprite::Load(asset, 100, 0, svgScale);
}

// The same picture with its pivot moved (0..1 of its rect).
SpritePtr WithPivot(const SpritePtr& s, Vec2 pivot) {
    // A null picture gives a null result. The renderer is then given no sprite, and code that
    // needs a size, such as BuildDojo, tests the sprite before reading it.
    if (!s) return nullptr;
    return Sprite::Create(s->texture, s->rect, pivot, s->pixelsPerUnit);
}

// A picture standing on its lowest edge.
SpritePtr Standing(const std::string& asset) {
    // Pivot (0.5, 0) is the middle of the bottom edge, so an object's position is the point where
    // the figure stands. Placing it at kGroundY needs no correction for its height, and the squash
    // in the clips presses it towards the floor instead of lifting its feet.
    return WithPivot(WorldSprite(asset), {0.5f, 0});
}

// Makes an object with one sprite renderer. A null parent gives a top-level object, whose local
// position is then its world position. The renderer is returned rather than the object, so callers
// can still set a tag, a tint or a scale, or hang further layers below it.
SpriteRenderer* Layer(GameObject* parent, const std::string& name, SpritePtr sprite, int order,
                      Vec3 localPos = {}) {
    GameObject* o = NewObject(name, parent ? &parent->transform() : nullptr);
    o->transform().SetLocalPosition(localPos);
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = std::move(sprite);
    sr->sortingOrder = order;
    return sr;
}

// Half the view's width in world units (the camera shows 10 units of height).
float HalfViewWidth() {
    // Both sizes are raised to at least 1 pixel, so a height of zero cannot cause a division by
    // zero. On a 1080 x 1920 screen the result is 5 * 1080 / 1920 = 2.8125 units. BuildGame asks
    // once, so spawners and zones keep the width the screen had when the scene was built.
    const float w = static_cast<float>(std::max(Screen::width(), 1));
    const float h = static_cast<float>(std::max(Screen::height(), 1));
    return 5.0f * w / h;
}

// ---- Animations -------------------------------------------------------------------------

struct Animations {
    ControllerPtr fighter;        // stance, the punch (facing right) and the kick (facing left)
    ControllerPtr fighterIdle;    // the title menu's fighter: stance only
    ControllerPtr her;            // standing, walking ("BoolHerWalk"), hurt ("TriggerHurt")
    ControllerPtr bandit, brute;  // walking, hit ("TriggerHit")
    // These have one state each and no parameters, so they run as soon as their animator does,
    // with nothing to trigger.
    ControllerPtr spark, poof, soulFx, vanish, soul;
};

// Wraps one clip in a controller that has no transitions, so nothing leads out of the state.
ControllerPtr SingleState(const std::string& state, ClipPtr clip) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState(state, std::move(clip));
    return c;
}

// Builds the controller for one kind of attacker from its two pictures; "bandit" reads
// kungfu/bandit_walk.svg and kungfu/bandit_hit.svg. The sprite keys name the child "Body", while
// the position and scale keys name no child and so move the object that holds the animator, Pose
// in BuildAttacker.
ControllerPtr AttackerController(const std::string& kind) {
    auto walk = std::make_shared<AnimationClip>("Walk", 0.5f, true);
    walk->Sprite(0, WithPivot(WorldSprite("kungfu/" + kind + "_walk.svg"), {0.5f, 0}), "Body");
    // Two hops in each 0.5 second cycle, highest at 0.125 and 0.375. The first and last keys are
    // equal, so the loop closes without a jump.
    walk->Position(0, {0, 0, 0}).Position(0.125f, {0, 0.07f, 0}).Position(0.25f, {0, 0, 0});
    walk->Position(0.375f, {0, 0.07f, 0}).Position(0.5f, {0, 0, 0});
    walk->Scale(0, {1, 1, 1}).Scale(0.25f, {1.02f, 0.98f, 1}).Scale(0.5f, {1, 1, 1});
    auto hit = std::make_shared<AnimationClip>("Hit", 0.3f, false);
    hit->Sprite(0, WithPivot(WorldSprite("kungfu/" + kind + "_hit.svg"), {0.5f, 0}), "Body");
    hit->Position(0, {0, 0, 0}).Position(0.1f, {0, 0.18f, 0}).Position(0.3f, {0, 0, 0});
    hit->Scale(0, {1.12f, 0.88f, 1}).Scale(0.12f, {0.94f, 1.06f, 1}).Scale(0.3f, {1, 1, 1});
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("TriggerHit", AnimatorController::ParamType::Trigger);
    c->AddState("Walk", walk);
    c->AddState("Hit", hit);
    // ToSelf lets a second hit during the 0.3 second clip start it again, so quick strikes each
    // show a reaction.
    c->AddAnyStateTransition("Hit").If("TriggerHit").ToSelf();
    // Exit time 1 is the end of the clip, so the walk resumes by itself once the hit has played
    // through.
    c->AddTransition("Hit", "Walk").ExitTime(1);
    return c;
}

// A burst that pops up on child "Sprite" and fades out over `seconds`.
ControllerPtr Burst(float seconds, float from, float peak, float spin) {
    // With the spark's values (0.3 seconds, from 0.3, peak 1), the picture grows from 0.3 to full
    // size by 0.105 seconds, then drifts to 1.1 by the end. It stays opaque until 0.15 seconds and
    // reaches alpha 0 at 0.3. The clip only makes the picture invisible; removing the object is
    // left to others, as Health does for its die effect.
    auto clip = std::make_shared<AnimationClip>("Burst", seconds, false);
    clip->Scale(0, {from, from, 1}, "Sprite")
        .Scale(seconds * 0.35f, {peak, peak, 1}, "Sprite")
        .Scale(seconds, {peak * 1.1f, peak * 1.1f, 1}, "Sprite");
    clip->Rotation(0, {0, 0, 0}, "Sprite").Rotation(seconds, {0, 0, spin}, "Sprite");
    clip->Color(0, Color::white(), "Sprite")
        .Color(seconds * 0.5f, Color::white(), "Sprite")
        .Color(seconds, Color::white().WithAlpha(0), "Sprite");
    return SingleState("Play", clip);
}

Animations MakeAnimations() {
    Animations a;
    const SpritePtr stance = Standing("kungfu/fighter_stance.svg");
    auto idle = std::make_shared<AnimationClip>("Stance", 1.0f, true);
    // The stance sets the Body's sprite itself, so coming back from a punch or kick also brings
    // the stance picture back.
    idle->Sprite(0, stance, "Body");
    idle->Position(0, {0, 0, 0}).Position(0.5f, {0, -0.04f, 0}).Position(1.0f, {0, 0, 0});
    idle->Scale(0, {1, 1, 1}).Scale(0.5f, {1.02f, 0.98f, 1}).Scale(1.0f, {1, 1, 1});
    auto punch = std::make_shared<AnimationClip>("Punch", 0.25f, false);
    punch->Sprite(0, Standing("kungfu/fighter_punch.svg"), "Body");
    punch->Position(0, {0, 0, 0}).Position(0.06f, {0, 0.05f, 0}).Position(0.25f, {0, 0, 0});
    auto kick = std::make_shared<AnimationClip>("Kick", 0.3f, false);
    kick->Sprite(0, Standing("kungfu/fighter_kick.svg"), "Body");
    kick->Position(0, {0, 0, 0}).Position(0.08f, {0, 0.12f, 0}).Position(0.3f, {0, 0, 0});
    auto fighter = std::make_shared<AnimatorController>();
    fighter->AddParameter("TriggerAttack", AnimatorController::ParamType::Trigger);
    fighter->AddParameter("TriggerAttackLeft", AnimatorController::ParamType::Trigger);
    fighter->AddState("Stance", idle);
    fighter->AddState("AttackRight", punch);
    fighter->AddState("AttackLeft", kick);
    // Starting from any state, with ToSelf, lets a new strike cut off the one still playing: the
    // same side restarts its clip, and the other side switches over at once.
    fighter->AddAnyStateTransition("AttackRight").If("TriggerAttack").ToSelf();
    fighter->AddAnyStateTransition("AttackLeft").If("TriggerAttackLeft").ToSelf();
    fighter->AddTransition("AttackRight", "Stance").ExitTime(1);
    fighter->AddTransition("AttackLeft", "Stance").ExitTime(1);
    a.fighter = fighter;
    // Shares the stance clip with the controller above. Without triggers or attack states, the
    // figure using it can do nothing but breathe.
    a.fighterIdle = SingleState("Stance", idle);

    const SpritePtr walk1 = Standing("kungfu/vip_walk_1.svg");
    const SpritePtr walk2 = Standing("kungfu/vip_walk_2.svg");
    auto stand = std::make_shared<AnimationClip>("Stand", 1.4f, true);
    stand->Sprite(0, walk1, "Body");
    stand->Position(0, {0, 0, 0}).Position(0.7f, {0, 0.03f, 0}).Position(1.4f, {0, 0, 0});
    // The standing and walking clips write the tint too, so no red left over from the Hurt clip
    // can stay on her.
    stand->Color(0, Color::white(), "Body");
    auto herWalk = std::make_shared<AnimationClip>("Walk", 0.5f, true);
    // Two pictures at 4 a second fill the clip's 0.5 seconds. Each shows for 0.25 seconds, which
    // is also the length of one hop in the position keys below, so steps and hops stay together.
    // Changing the clip's length means changing all three.
    herWalk->SpriteFrames({walk1, walk2}, 4, "Body");
    herWalk->Position(0, {0, 0, 0}).Position(0.125f, {0, 0.05f, 0}).Position(0.25f, {0, 0, 0});
    herWalk->Position(0.375f, {0, 0.05f, 0}).Position(0.5f, {0, 0, 0});
    herWalk->Color(0, Color::white(), "Body");
    auto hurt = std::make_shared<AnimationClip>("Hurt", 0.4f, false);
    hurt->Sprite(0, Standing("kungfu/vip_hurt.svg"), "Body");
    hurt->Position(0, {-0.05f, 0, 0}).Position(0.1f, {0.05f, 0, 0}).Position(0.2f, {-0.05f, 0, 0});
    hurt->Position(0.3f, {0.05f, 0, 0}).Position(0.4f, {0, 0, 0});
    hurt->Color(0, Color::Hex(0xFFB3B5), "Body").Color(0.4f, Color::white(), "Body");
    auto her = std::make_shared<AnimatorController>();
    her->AddParameter("BoolHerWalk", AnimatorController::ParamType::Bool);
    her->AddParameter("TriggerHurt", AnimatorController::ParamType::Trigger);
    her->AddState("Stand", stand);
    her->AddState("Walk", herWalk);
    her->AddState("Hurt", hurt);
    // There is no ToSelf here, unlike the attackers' Hit. Her sets TriggerHurt again for each
    // contact reported while an attacker stays on her, and restarting each time would hold the
    // clip near its first frame.
    her->AddAnyStateTransition("Hurt").If("TriggerHurt");
    her->AddTransition("Stand", "Walk").If("BoolHerWalk");
    her->AddTransition("Walk", "Stand").IfNot("BoolHerWalk");
    // Hurt leads to Stand even if she was walking before. If "BoolHerWalk" is still set, the Stand
    // to Walk transition then takes her on.
    her->AddTransition("Hurt", "Stand").ExitTime(1);
    a.her = her;

    a.bandit = AttackerController("bandit");
    a.brute = AttackerController("brute");
    a.spark = Burst(0.3f, 0.3f, 1.0f, 40);
    // Its 0.7 seconds equal Health::kFxDieLifetime, after which Health destroys the effect. A
    // longer clip here would be cut off before it has faded, unless that constant grows with it.
    a.poof = Burst(0.7f, 0.4f, 1.3f, 20);
    a.soulFx = Burst(0.7f, 0.2f, 1.2f, 180);
    a.vanish = Burst(0.5f, 0.5f, 1.6f, -30);

    auto soul = std::make_shared<AnimationClip>("Soul", 0.4f, true);
    // The swing starts and ends at -12, so the turning runs on smoothly from one loop to the next.
    soul->Rotation(0, {0, 0, -12}, "Sprite")
        .Rotation(0.2f, {0, 0, 12}, "Sprite")
        .Rotation(0.4f, {0, 0, -12}, "Sprite");
    soul->Scale(0, {1, 1, 1}, "Sprite").Scale(0.4f, {0.6f, 0.6f, 1}, "Sprite");
    a.soul = SingleState("Fly", soul);
    return a;
}

// The set is built on the first call and kept until the program ends, so the scenes and each new
// template instance share the same clips and pictures. The controllers are held as pointers to
// const, so no user can change them for the others.
const Animations& Anims() {
    static const Animations a = MakeAnimations();
    return a;
}

// ---- Templates ----------------------------------------------------------------------------

struct AttackerKind {
    // This name is both registered with the engine and handed to the spawners, so one row of the
    // table covers the two uses.
    const char* templateName;
    const char* art;  // kungfu/<art>_walk.svg and _hit.svg
    float hitPoints;
    float walkSpeed;
    // Copied to the Attacker, where Health reads it when the attacker is defeated and passes it on
    // to the soul.
    int soulPoint;
    float seenEverySeconds;
    Vec2 collider;  // trigger box, standing on the floor line
    float barHeight;
};

// Narrow triggers: an attacker touches the VIP's thin trigger only once its centre is within
// reach of her (0.3 units), so a touch always means a threat.
const AttackerKind kAttackers[] = {
    {kBanditTemplate, "bandit", 100, 1.2f, 1, 9.0f, {0.4f, 1.8f}, 2.6f},
    {kBruteTemplate, "brute", 160, 0.8f, 3, 20.0f, {0.5f, 2.2f}, 3.0f},
};

// Assembles one attacker from its table row. The root stands on the floor line and carries the
// trigger and the logic. The Pose below it carries the animator, so hops and squashes move the
// picture while the trigger, the shadow and the health bar stay steady.
GameObject* BuildAttacker(const AttackerKind& kind) {
    GameObject* root = NewObject(kind.templateName);
    auto* box = root->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->size = kind.collider;
    // Half the height upwards puts the box's lower edge at the root: the bandit's box, 1.8 high,
    // is centred at 0.9 and reaches from 0 to 1.8.
    box->offset = {0, kind.collider.y / 2};
    auto* attacker = root->AddComponent<Attacker>();
    attacker->_walkSpeed = kind.walkSpeed;
    attacker->SoulPoint = kind.soulPoint;
    attacker->seenEverySeconds = kind.seenEverySeconds;
    auto* health = root->AddComponent<Health>();
    health->HitPoint = kind.hitPoints;
    // Both are template names, not objects. Health instantiates them at the defeat, so they must
    // be names that RegisterScenes registers.
    health->FX_Die = kDieFxTemplate;
    health->SoulPrefab = kSoulTemplate;

    GameObject* pose = NewObject("Pose", &root->transform());
    // Converting to std::string compares the letters instead of the pointers. Art other than
    // "brute" gets the bandit's controller, whose clips also swap in the bandit's pictures, so a
    // new kind with its own art needs a case here.
    pose->AddComponent<Animator>()->controller =
        std::string(kind.art) == "brute" ? Anims().brute : Anims().bandit;
    SpriteRenderer* body = Layer(
        pose, "Body", Standing(std::string("kungfu/") + kind.art + "_walk.svg"), kAttackerOrder);
    body->gameObject().tag = "Body";
    SpriteRenderer* shadow =
        Layer(root, "Shadow", WorldSprite("kungfu/shadow.svg"), kShadowOrder, {0, 0.02f, 0});
    // The shadow's width follows the trigger's: 0.4 * 2.4 = 0.96 for the bandit and 0.5 * 2.4 =
    // 1.2 for the brute.
    shadow->transform().SetLocalScale({kind.collider.x * 2.4f, 1, 1});
    SpriteRenderer* back = Layer(root, "HealthBarBack", WorldSprite("kungfu/bar_back.svg"),
                                 kBarOrder, {0, kind.barHeight, 0});
    // The fill's pivot is the middle of its left edge, placed 0.55 left of the backing's centre.
    // Scaling it along x therefore shortens it from the right while the left end stays put. It is
    // one order higher than the backing so that it is drawn on top.
    SpriteRenderer* bar = Layer(&back->gameObject(), "HealthBar",
                                WithPivot(WorldSprite("kungfu/bar_fill.svg"), {0, 0.5f}),
                                kBarOrder + 1, {-0.55f, 0, 0});
    bar->gameObject().tag = "HealthBar";
    return root;
}

// An effect: a picture on child "Sprite" playing a burst, on the particle layer.
// `height` lifts it off the floor point where it is created.
GameObject* BuildEffect(const std::string& name, const std::string& asset, float scale,
                        float height, const ControllerPtr& controller,
                        const std::vector<Vec3>& extras = {}, const std::string& extraAsset = "") {
    GameObject* root = NewObject(name);
    GameObject* holder = NewObject("Holder", &root->transform());
    // Height and scale go on the holder because the burst clip writes the scale of "Sprite" itself
    // and would overwrite a size set there. The root stays at the floor point, where Instantiate
    // places it.
    holder->transform().SetLocalPosition({0, height, 0});
    holder->transform().SetLocalScale({scale, scale, 1});
    holder->AddComponent<Animator>()->controller = controller;
    // The name has to be "Sprite": the burst clips address the child by it, and under another name
    // the picture would not be animated.
    Layer(holder, "Sprite", WorldSprite(asset), kFxOrder);
    // Each extra bit gets a holder and an animator of its own, running the same burst at half
    // size. Its position is measured from the root, so `height` and `scale` do not apply to it.
    // With the default empty list the loop does nothing.
    for (size_t i = 0; i < extras.size(); ++i) {
        GameObject* bit = NewObject("Bit", &root->transform());
        bit->transform().SetLocalPosition(extras[i]);
        bit->transform().SetLocalScale({0.5f, 0.5f, 1});
        bit->AddComponent<Animator>()->controller = controller;
        Layer(bit, "Sprite", WorldSprite(extraAsset), kFxOrder + 1);
    }
    root->AddComponent<ParticleComp>();
    return root;
}

GameObject* BuildSoul() {
    GameObject* root = NewObject(kSoulTemplate);
    GameObject* holder = NewObject("Holder", &root->transform());
    // As in BuildEffect, lift and size sit on a holder, because the looping clip sets the rotation
    // and scale of "Sprite".
    holder->transform().SetLocalPosition({0, 0.3f, 0});
    holder->transform().SetLocalScale({0.7f, 0.7f, 1});
    holder->AddComponent<Animator>()->controller = Anims().soul;
    Layer(holder, "Sprite", WorldSprite("kungfu/soul.svg"), kSoulOrder);
    // Soul belongs on the root: Health looks for it on the instantiated object itself, not on
    // children, when it sets the soul's worth.
    root->AddComponent<Soul>()->FX_Soul = kSoulFxTemplate;
    return root;
}

// ---- Shared scene pieces ------------------------------------------------------------------

Camera* BuildCamera() {
    GameObject* camObj = NewObject("Main Camera");
    camObj->tag = "MainCamera";
    // Ten units back from the world plane at z = 0. Objects hung under the camera use a local z of
    // 10 to land on that plane again.
    camObj->transform().SetPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    // This is half the view's height, and HalfViewWidth and the zones in BuildZone count on the
    // same 5. Change them together.
    cam->orthographicSize = 5;
    cam->backgroundColor = Color::Hex(0x7A4A2A);
    return cam;
}

// A backdrop layer three pictures wide round `x`, following the camera by `parallax`.
void ParallaxLayer(const std::string& name, const std::string& asset, float centreY, int order,
                   float parallax, bool moving) {
    const SpritePtr s = WorldSprite(asset);
    SpriteRenderer* mid = Layer(nullptr, name, s, order, {0, centreY, 0});
    // Without a picture an 8 unit width stands in, so the side copies still get a position.
    const float w = s ? s->size().x : 8.0f;
    // The copies are children of the middle picture, one picture width to each side, so a single
    // ParallaxBackground on the middle one carries all three. On the title, where the camera does
    // not follow anyone, `moving` is false and none is added.
    Layer(&mid->gameObject(), name + "Left", s, order, {-w, 0, 0});
    Layer(&mid->gameObject(), name + "Right", s, order, {w, 0, 0});
    if (moving)
        mid->gameObject().AddComponent<ParallaxBackground>()->parallaxEffectMultiplier = parallax;
}

// The dojo: the far sky and the temple wall in parallax, the wooden floor that bounds the
// fighter (tag "GameMapController") and the gates at its ends.
void BuildDojo(bool moving) {
    ParallaxLayer("SkyLayer", "kungfu/sky_far.svg", 2.6f, kSkyOrder, kSkyParallax, moving);
    ParallaxLayer("WallLayer", "kungfu/wall_mid.svg", 0.7f, kWallOrder, kWallParallax, moving);
    SpriteRenderer* floor = Layer(nullptr, "Floor", WorldSprite("kungfu/floor.svg"), kFloorOrder,
                                  {(kFloorMinX + kFloorMaxX) / 2, -1.9f, 0});
    floor->gameObject().tag = "GameMapController";
    const float floorWidth = floor->sprite ? floor->sprite->size().x : 10.0f;
    // Stretches the picture to cover exactly kFloorMinX to kFloorMaxX around the midpoint chosen
    // above; a picture 10 units wide on a floor of 40 would get a scale of 4. Only x is scaled, so
    // the floor's thickness is unchanged.
    floor->transform().SetLocalScale({(kFloorMaxX - kFloorMinX) / floorWidth, 1, 1});
    for (float x : {kFloorMinX + 0.4f, kFloorMaxX - 0.4f})
        Layer(nullptr, "Gate", Standing("kungfu/gate.svg"), kGateOrder, {x, kGroundY + 0.2f, 0});
}

// The face supply: puts the default character's face on the fighter at start.
void FaceSupply(GameObject* face) {
    auto* csc = NewObject("CustomSpriteController")
                    ->AddComponent<characters::InGameCustomSpriteController>();
    csc->CustomSprite = face;
    csc->AutoLoadSprite = true;
}

// What BuildFighterFigure made. The face is returned separately because FaceSupply needs that
// object, deep in the figure, to put a character's face on it.
struct Fighter {
    GameObject* root = nullptr;
    GameObject* face = nullptr;
};

// The fighter's picture under `root`: a Pose with the animator, the Body (mirrored to face
// right) with the face and the headband frame on it, and a shadow.
Fighter BuildFighterFigure(GameObject* root, const ControllerPtr& controller) {
    Fighter f;
    f.root = root;
    GameObject* pose = NewObject("Pose", &root->transform());
    pose->AddComponent<Animator>()->controller = controller;
    SpriteRenderer* body =
        Layer(pose, "Body", Standing("kungfu/fighter_stance.svg"), kFighterOrder);
    // Face and headband hang under Body, so they follow its hops, squashes and mirroring without
    // code of their own. Their orders, one and two above the body's, put the face over the body
    // and the frame over the face.
    SpriteRenderer* face =
        Layer(&body->gameObject(), "CustomSprite", WorldSprite("common/default_face.svg", 0.5f),
              kFighterOrder + 1, kFaceOffset);
    face->transform().SetLocalScale({kFaceScale, kFaceScale, 1});
    f.face = &face->gameObject();
    Layer(&body->gameObject(), "HeadFrame", WorldSprite("kungfu/fighter_head_frame.svg"),
          kFighterOrder + 2, kHeadFrameOffset);
    SpriteRenderer* shadow =
        Layer(root, "Shadow", WorldSprite("kungfu/shadow.svg"), kShadowOrder, {0, 0.02f, 0});
    shadow->transform().SetLocalScale({1.1f, 1, 1});
    return f;
}

GameObject* BuildHerFigure(GameObject* root) {
    // Drawn a little behind her centre, so the fighter who stands just ahead of her does not
    // hide her.
    GameObject* pose = NewObject("Pose", &root->transform());
    // The picture and the shadow are both shifted by -0.25, while the root keeps its place. In the
    // match the root holds her trigger, so contacts and distances are still measured at her real
    // centre.
    pose->AddComponent<Animator>()->controller = Anims().her;
    Layer(pose, "Body", Standing("kungfu/vip_walk_1.svg"), kHerOrder, {-0.25f, 0, 0});
    Layer(root, "Shadow", WorldSprite("kungfu/shadow.svg"), kShadowOrder, {-0.25f, 0.02f, 0});
    return root;
}

// ---- Title menu ---------------------------------------------------------------------------

void BuildTitle() {
    // Builds the menu from the back to the front: dojo, figures, then the canvas. The music source
    // and the navigation hub come before the buttons because the button helpers take them as
    // arguments.
    BuildCamera();
    BuildDojo(false);

    GameObject* musicObj = NewObject("Music");
    auto* music = musicObj->AddComponent<AudioSource>();
    music->clip = AudioClip::Load("sounds/kungfu/dojo_loop.mus");
    music->loop = true;
    music->playOnAwake = true;
    music->volume = 0.5f;

    // The fighter guards the VIP on the dojo floor; the fighter faces right, towards danger.
    GameObject* fighterObj = NewObject("TitleFighter");
    fighterObj->transform().SetPosition({0.9f, kGroundY, 0});
    fighterObj->transform().SetLocalScale({1.3f, 1.3f, 1});
    Fighter fighter = BuildFighterFigure(fighterObj, Anims().fighterIdle);
    // No Player component runs on the menu, so the Body is mirrored here. Its children flip with
    // it: the face's x offset of 0.08 ends up on the other side, at -0.08, and still sits on the
    // head.
    if (auto* body = fighterObj->transform().Find("Pose/Body")) body->SetLocalScale({-1, 1, 1});
    FaceSupply(fighter.face);
    GameObject* herObj = NewObject("TitleHer");
    herObj->transform().SetPosition({-1.1f, kGroundY, 0});
    herObj->transform().SetLocalScale({1.2f, 1.2f, 1});
    BuildHerFigure(herObj);
    // A picture with a spark and nothing else: it has no Attacker, Health or trigger, so it stays
    // as posed.
    GameObject* bandit = NewObject("TitleBandit");
    bandit->transform().SetPosition({2.6f, kGroundY, 0});
    Layer(bandit, "Body", Standing("kungfu/bandit_hit.svg"), kAttackerOrder);
    Layer(bandit, "Spark", WorldSprite("kungfu/hit_spark.svg"), kFxOrder, {-0.5f, 1.5f, 0})
        ->transform()
        .SetLocalScale({0.6f, 0.6f, 1});

    shell::InGameTitleController* title = ui::NavigationHub(kGameId, "HomeScene");

    GameObject* canvas = ui::Canvas("Canvas", 0);
    // A wider ribbon than the other title menus: the name is longer.
    ui::TitleBanner(canvas, "Kung-Fu Guard", 74, 230, {1000, 250}, {720, 120});

    // The best score under the title; empty (nothing shown) until there is one.
    Text* best = ui::Label(canvas, "HighScoreText", "", 60, {}, {700, 100}, colors::ink);
    ui::Anchor(&best->gameObject(), {0.5f, 1}, {0, -420});
    // Both scenes give their ScoreManager the same kGameId and a label of their own, so the menu
    // and the results panel refer to the same game's score.
    auto* scores = NewObject("ScoreManager")->AddComponent<shell::ScoreManager>();
    scores->GameId = kGameId;
    scores->HighScoreText = best;

    ui::PlayButton(canvas, title, {0, 520});
    ui::HintPill(canvas, "Tap left or right to step and turn.\nStrike the attackers, save the VIP!",
                 38, {0.5f, 0}, {0, 330}, {900, 130}, {860, 110});
    ui::HomeButton(canvas, title, {130, 130});
    ui::MuteButton(canvas, music, {-130, 130});
}

// ---- Game -----------------------------------------------------------------------------------

// Pictures of the heads-up display never take presses: the zones under them must get them.
void PassPressesThrough(GameObject* root) {
    // The argument true asks for inactive children as well, so a picture that is shown later does
    // not start to block presses.
    for (Graphic* g : root->GetComponentsInChildren<Graphic>(true)) g->raycastTarget = false;
}

// The parts BuildGame still needs after the display is built: the root goes to MainGame, and the
// other three receive their display components.
struct Hud {
    GameObject* root = nullptr;
    Text* timer = nullptr;
    Text* souls = nullptr;
    Image* gauge = nullptr;
};

// Canvas order 2 puts the display above the warning tint on canvas 1 and below the messages on
// canvas 3. The texts "0" and "60" are starting values, seen until the components added in
// BuildGame write their own.
Hud BuildHud() {
    Hud h;
    GameObject* canvas = ui::Canvas("Canvas", 2);
    h.root = ui::Fill(canvas, "InGameUIObject");

    // The soul counter at the top centre, where souls fly to.
    h.souls = ui::Counter(h.root, "SoulPill", {0.5f, 1}, {0, -85}, {330, 120}, "SoulIcon",
                          "kungfu/soul.svg", "TextSoulPoint", "0",
                          {{-105, 4}, {80, 96}, {40, 2}, {200, 100}})
                  .text;
    h.timer =
        ui::Counter(h.root, "TimerPill", {1, 1}, {-175, -85}, {300, 120}, "ClockIcon",
                    ui::kClockIcon, "GameTimer", "60", {{-95, 0}, {84, 84}, {35, 2}, {180, 100}})
            .text;

    // The limit-break gauge under the counter: it fills from the left.
    Image* frame = ui::Picture(h.root, "LimitBreakFrame", "kungfu/gauge_frame.svg", {}, {520, 70});
    ui::Anchor(&frame->gameObject(), {0.5f, 1}, {0, -205});
    ui::Label(&frame->gameObject(), "LimitBreakLabel", "LIMIT", 30, {-330, 0}, {130, 50},
              colors::white);
    GameObject* gaugeObj = ui::Group(&frame->gameObject(), "LimitBreak", {-240, 0}, {480, 40});
    gaugeObj->tag = "LimitBreak";
    auto* rt = gaugeObj->GetComponent<RectTransform>();
    if (rt) {
        // With the pivot at the left edge, scaling the gauge along x leaves that edge fixed. The
        // gauge is 480 wide, so x = -240 centres it in its 520 wide frame with 20 free at each
        // end.
        rt->pivot = {0, 0.5f};
        rt->anchoredPosition = {-240, 0};
    }
    h.gauge = gaugeObj->AddComponent<Image>();
    h.gauge->sprite = Sprite::Load("kungfu/gauge_fill.svg", 100, 0, 1);
    h.gauge->color = colors::orange;

    // The two movement zones' arrows at the bottom corners (the zones themselves are world
    // objects under the camera, beneath these pictures).
    Image* left = ui::Picture(h.root, "LeftArrow", "kungfu/zone_arrow.svg", {}, {300, 300});
    ui::Anchor(&left->gameObject(), {0, 0}, {250, 300});
    Image* right = ui::Picture(h.root, "RightArrow", "kungfu/zone_arrow.svg", {}, {300, 300});
    ui::Anchor(&right->gameObject(), {1, 0}, {-250, 300});
    // The same arrow picture serves both sides; a negative x scale turns it to point right.
    right->transform().SetLocalScale({-1, 1, 1});
    Text* leftCaption = ui::Label(h.root, "LeftCaption", "STEP", 40, {}, {300, 60}, colors::cream);
    ui::Anchor(&leftCaption->gameObject(), {0, 0}, {250, 110});
    Text* rightCaption =
        ui::Label(h.root, "RightCaption", "STEP", 40, {}, {300, 60}, colors::cream);
    ui::Anchor(&rightCaption->gameObject(), {1, 0}, {-250, 110});
    // This comes last because it reaches only the graphics that exist at the time. A picture added
    // to the display afterwards would take presses from the zone behind it.
    PassPressesThrough(h.root);
    return h;
}

struct Overlay {
    GameObject* warningHud = nullptr;
    GameObject* warningMsg = nullptr;
    GameObject* statusMsg = nullptr;
};

// Builds the red warning tint on a canvas below the display and the two message lines on one above
// it. Her and GameTimer look up "WarningHUD" and "WarningMSG" by these exact names, while MainGame
// gets the objects through the returned struct.
Overlay BuildOverlay() {
    Overlay o;
    GameObject* canvas = ui::Canvas("WarningCanvas", 1);
    GameObject* hud = ui::Fill(canvas, "WarningHUD");
    auto* img = hud->AddComponent<Image>();
    img->sprite = Sprite::Load("kungfu/warning_vignette.svg", 100, 0, 1);
    // Alpha 0 keeps the tint invisible until a warning raises it.
    img->color = colors::red.WithAlpha(0);
    // The tint fills the screen even while invisible, so it must not take presses meant for the
    // zones.
    img->raycastTarget = false;
    auto* warning = hud->AddComponent<WarningHUD>();
    warning->FadeInDuration = kFadeInDuration;
    o.warningHud = hud;

    GameObject* msgCanvas = ui::Canvas("MessageCanvas", 3);
    Text* msg = ui::Label(msgCanvas, "WarningMSG", "", 54, {0, -330}, {1000, 160}, colors::red);
    msg->gameObject().AddComponent<WarningMsg>();
    o.warningMsg = &msg->gameObject();
    Text* status =
        ui::Label(msgCanvas, "GameStatusMSG", "", 84, {0, 540}, {1000, 260}, colors::ink);
    status->gameObject().AddComponent<WarningMsg>();
    o.statusMsg = &status->gameObject();
    return o;
}

struct Results {
    ui::ResultsFrame frame;
    ui::SharePieces share;
    Text* title = nullptr;
    GameObject* scoreLabel = nullptr;
    GameObject* scoreNum = nullptr;
    Text* best = nullptr;
};

// Builds the results panel and returns the pieces that MainGame and ScoreManager fill in. The
// score icon and the navigation buttons are not returned, since nothing in BuildGame needs them.
Results BuildResults(shell::InGameTitleController* nav) {
    Results r;
    r.frame = ui::ResultsPanel({0, -30});
    GameObject* p = r.frame.panel;
    r.title = ui::PanelTitle(p, "GameOverText", "Time's Up");
    // The score line: the label (its own text for a new best) and the number of souls.
    Text* label =
        ui::Label(p, "HighScoreText", "New best!", 54, {215, 330}, {360, 80}, colors::ink);
    r.scoreLabel = &label->gameObject();
    Text* num = ui::Label(p, "HighScoreTextNum", "0", 150, {215, 200}, {330, 170}, colors::orange);
    r.scoreNum = &num->gameObject();
    ui::Picture(p, "SoulIcon", "kungfu/soul.svg", {215, 70}, {70, 86});
    r.best = ui::Label(p, "BestScoreText", "", 40, {215, -20}, {380, 60});

    ui::NavigationRow(p, nav, {0, -330}, 250, 180);

    // The GIF of the match and its share button, over the panel.
    r.share = ui::ShareOverlay(r.frame.canvas, {0, -30}, {215, -110}, 150);
    return r;
}

// A movement zone under the camera: a pressable half of the bottom of the view with a glow
// that lights up on a press.
void BuildZone(Transform& camera, const std::string& name, MOVE side, float halfWidth) {
    // Hanging the zone under the camera keeps it at the same place on the screen while the view
    // follows the fighter.
    GameObject* zone = NewObject(name, &camera);
    const float x = (side == MOVE::LEFT ? -1.0f : 1.0f) * halfWidth / 2;
    // Together with the box below, this covers the bottom quarter of the view: centre -3.75 and
    // height 2.5 reach from -5 to -2.5. With a half width of 2.8125 the left zone is centred at
    // -1.40625 and spans -2.8125 to 0, so the two zones meet in the middle without overlapping.
    zone->transform().SetLocalPosition({x, -3.75f, 10});
    auto* box = zone->AddComponent<BoxCollider2D>();
    box->size = {halfWidth, 2.5f};
    zone->AddComponent<MoveController>()->side = side;
    SpriteRenderer* glow =
        Layer(zone, "Highlight", WorldSprite("kungfu/zone_glow.svg", 1), kZoneOrder);
    glow->color = colors::yellow;
    // Fits the glow to the zone: a half width of 2.8 and a picture 5.6 wide give 0.5. Without a
    // picture there is no width to divide by, so the scale stays 1.
    const float sx = glow->sprite ? halfWidth / glow->sprite->size().x : 1.0f;
    glow->transform().SetLocalScale({sx, 2.5f / 2.4f, 1});
}

// Builds the match. The display, overlay and results come before MainGame because their objects
// are copied into its fields. Other links are made by name or tag: CameraMovement looks for
// "Player" and GameTimer for the "MainGame" tag, both created further down than the component that
// seeks them. Those lookups are in Start, so they rely on it running after this function has
// finished.
void BuildGame() {
    Camera* cam = BuildCamera();
    cam->gameObject().AddComponent<CameraMovement>();
    BuildDojo(true);

    // Sounds: the effects source and the music, on the sound controller.
    GameObject* audioObj = NewObject("AudioControllerKungFu");
    audioObj->tag = "AudioControllerKungFu";
    auto* effects = audioObj->AddComponent<AudioSource>();
    effects->playOnAwake = false;
    auto* music = audioObj->AddComponent<AudioSource>();
    music->clip = AudioClip::Load("sounds/kungfu/dojo_loop.mus");
    music->loop = true;
    music->playOnAwake = true;
    music->volume = 0.45f;
    auto* audio = audioObj->AddComponent<AudioControllerKungFu>();
    // Two sources sit on this object, so each is assigned by hand; a lookup by type could not tell
    // the effects source from the music.
    audio->audioSource = effects;
    audio->musicAudioSource = music;
    audio->readySoundClip = AudioClip::Load("sounds/kungfu/ready.sfx");
    audio->hitAudioClips = {AudioClip::Load("sounds/kungfu/hit_1.sfx"),
                            AudioClip::Load("sounds/kungfu/hit_2.sfx"),
                            AudioClip::Load("sounds/kungfu/hit_3.sfx")};
    audio->enemyDefeatClip = AudioClip::Load("sounds/kungfu/defeat.sfx");
    audio->gameEndClip = AudioClip::Load("sounds/kungfu/gameend.sfx");
    audio->highscoreClip = AudioClip::Load("sounds/highscore.mus");

    shell::InGameTitleController* nav = ui::NavigationHub(kGameId);

    // An empty parent for the attackers. Her measures the distance to its children only, so an
    // attacker placed elsewhere would not keep the warning on.
    NewObject("Attackers");
    Hud hud = BuildHud();
    Overlay overlay = BuildOverlay();
    Results results = BuildResults(nav);

    GameObject* scoreObj = NewObject("ScoreManager");
    auto* scores = scoreObj->AddComponent<shell::ScoreManager>();
    scores->GameId = kGameId;
    scores->HighScoreText = results.best;

    hud.souls->gameObject().AddComponent<SoulPointDisplay>();
    // GameTimer writes to the Text on its own object, which is why it is added to the label and
    // not to the pill around it.
    hud.timer->gameObject().AddComponent<GameTimer>()->levelSeconds = kLevelSeconds;
    hud.gauge->gameObject().AddComponent<LimitBreak>();

    GameObject* gmObj = NewObject("MainGame");
    gmObj->tag = "MainGame";
    auto* gm = gmObj->AddComponent<MainGame>();
    gm->FXHerDisappear = kHerVanishTemplate;
    gm->GameOverObject = results.frame.gameOver;
    gm->GameOverText = results.title;
    gm->HighScoreText = results.scoreLabel;
    gm->HighScoreTextNum = results.scoreNum;
    gm->InGameUIObject = hud.root;
    gm->WarningHUD = overlay.warningHud;
    gm->WarningMSG = overlay.warningMsg;
    gm->GameStatusMSG = overlay.statusMsg;
    gm->gifShare = results.share.gif;
    gm->ShareUI = results.share.group;

    // The VIP, a thin trigger at her centre.
    GameObject* herObj = NewObject("Her");
    herObj->tag = "Her";
    herObj->transform().SetPosition({kHerStartX, kGroundY, 0});
    auto* herBox = herObj->AddComponent<BoxCollider2D>();
    herBox->isTrigger = true;
    // Half widths add up to the reach of a touch: 0.2 + 0.05 = 0.25 for the bandit and 0.25 + 0.05
    // = 0.3 for the brute. At equal heights the square, at most 0.09, stays below
    // Her::kCaptureSqrDistance of 0.1. A wider box on either side could pass that limit, and
    // Her::Update would then stop the warning during a touch.
    herBox->size = {0.1f, 1.6f};
    herBox->offset = {0, 0.8f};
    herObj->AddComponent<Her>();
    BuildHerFigure(herObj);

    // The fighter.
    GameObject* playerObj = NewObject("Player");
    playerObj->tag = "Player";
    playerObj->transform().SetPosition({kFighterStartX, kGroundY, 0});
    auto* box = playerObj->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->size = {0.9f, 1.8f};
    box->offset = {0, 0.9f};
    Fighter fighter = BuildFighterFigure(playerObj, Anims().fighter);
    FaceSupply(fighter.face);
    playerObj->AddComponent<Player>()->FX_Attack = kHitSparkTemplate;

    // Spawn points just outside the view on both sides, and the movement zones, move with
    // the camera.
    const float halfWidth = HalfViewWidth();
    for (float side : {-1.0f, 1.0f}) {
        GameObject* sp =
            NewObject(side < 0 ? "SpawnerLeft" : "SpawnerRight", &cam->gameObject().transform());
        // With a half width of 2.8125 the spawners sit at -3.6125 and 3.6125 from the camera's
        // centre. The camera starts at y = 0 and CameraMovement changes only x, so the local
        // kGroundY is also the world's floor line.
        sp->transform().SetLocalPosition({side * (halfWidth + 0.8f), kGroundY, 10});
        sp->AddComponent<Spawner>()->attackerPrefabArray = AttackerTemplates();
    }
    BuildZone(cam->gameObject().transform(), "MoveLeft", MOVE::LEFT, halfWidth);
    BuildZone(cam->gameObject().transform(), "MoveRight", MOVE::RIGHT, halfWidth);

    // The scene opens out of white.
    GameObject* fadeCanvas = ui::Canvas("FadeCanvas", 20);
    GameObject* fade = ui::Fill(fadeCanvas, "FadeIn", Color::white());
    // The white panel covers the whole screen for its first half second; without this it would
    // take the presses made during that time.
    if (auto* img = fade->GetComponent<Image>()) img->raycastTarget = false;
    fade->AddComponent<FadeIn>()->FadeInDuration = 0.5f;
}

}  // namespace

// Collects the names from kAttackers once and returns the same list on later calls. The list is
// static, so the reference stays valid. A row added to the table is registered and offered to the
// spawners without another list to edit.
const std::vector<std::string>& AttackerTemplates() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const AttackerKind& k : kAttackers) n.push_back(k.templateName);
        return n;
    }();
    return names;
}

// Hands the engine the builders. The effect builders call Anims() inside their lambdas, so the
// clips are made when a builder first needs them and not during registration.
void RegisterScenes(Engine& engine) {
    // The loop variable is a reference into the static table, so the lambda's captured reference
    // points at the table row and remains valid after the loop. Looping by value would leave it
    // pointing at a copy that is gone.
    for (const AttackerKind& k : kAttackers)
        engine.RegisterTemplate(k.templateName, [&k] { return BuildAttacker(k); });
    engine.RegisterTemplate(kSoulTemplate, BuildSoul);
    engine.RegisterTemplate(kHitSparkTemplate, [] {
        return BuildEffect(kHitSparkTemplate, "kungfu/hit_spark.svg", 0.7f, 1.3f, Anims().spark);
    });
    // Three stars burst around the puff at different heights, given as offsets from the floor
    // point.
    engine.RegisterTemplate(kDieFxTemplate, [] {
        return BuildEffect(kDieFxTemplate, "kungfu/poof.svg", 0.9f, 0.9f, Anims().poof,
                           {{-0.5f, 1.6f, 0}, {0.5f, 1.3f, 0}, {0, 2.0f, 0}}, "common/star.svg");
    });
    engine.RegisterTemplate(kSoulFxTemplate, [] {
        return BuildEffect(kSoulFxTemplate, "common/sparkle.svg", 0.8f, 0.6f, Anims().soulFx);
    });
    engine.RegisterTemplate(kHerVanishTemplate, [] {
        return BuildEffect(kHerVanishTemplate, "kungfu/poof.svg", 1.2f, 0.9f, Anims().vanish,
                           {{-0.6f, 1.4f, 0}, {0.6f, 1.0f, 0}, {-0.3f, 2.2f, 0}, {0.4f, 2.0f, 0}},
                           "kungfu/petal.svg");
    });
    engine.RegisterScene(kTitleScene, BuildTitle);
    engine.RegisterScene(kGameScene, BuildGame);
}

}  // namespace kungfu
