/*
 * Builds the title menu and the match in code and registers them together with the ball and marker
 * templates. BuildTitle and BuildGame share the builders for camera, pitch, crowd and keeper; the
 * match adds colliders, display, results and sounds, and finally wires them into
 * GameManagerGoalkeeper. Layers must be named before the walls and the keeper look them up, and
 * parts must exist before the objects that refer to them. Animation clips find their targets by
 * object name, so a name changed in a builder has to change in MakeAnimations too.
 */
#include "games/goalkeeper/GoalkeeperScenes.h"

#include <algorithm>
#include <array>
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
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "games/goalkeeper/Balance.h"
#include "games/goalkeeper/Ball.h"
#include "games/goalkeeper/GameManagerGoalkeeper.h"
#include "games/goalkeeper/Goal.h"
#include "games/goalkeeper/GoalDisplay.h"
#include "games/goalkeeper/Goalkeeper.h"
#include "games/goalkeeper/RemoveAfter.h"
#include "games/goalkeeper/SoundManagerGoalkeeper.h"
#include "games/goalkeeper/SwipeControl.h"
#include "shell/GameOverKit.h"
#include "shell/GifShare.h"
#include "shell/InGameTitleController.h"
#include "shell/TitleKit.h"
#include "shell/UiKit.h"

using namespace engine;
namespace ui = shell::ui;
namespace colors = shell::ui::colors;

namespace goalkeeper {
namespace {

using ClipPtr = std::shared_ptr<const AnimationClip>;
using ControllerPtr = std::shared_ptr<const AnimatorController>;

// The layer named `name`, naming the first free one from 8 up when none is yet; -1 when
// every layer is taken.
int EnsureLayer(const char* name) {
    // A layer already named is reused, so building the match again takes no further layers.
    if (const int l = LayerMask::NameToLayer(name); l >= 0) return l;
    for (int l = 8; l < 32; ++l)
        if (LayerMask::LayerToName(l).empty() && LayerMask::SetLayerName(l, name)) return l;
    // Callers test for a negative result before using it as a layer.
    return -1;
}

// Sorting orders, back to front: the pitch, the crowd, the net, the goal frame, the ball's
// shadow, the keeper's parts, the markers, the ball.
constexpr int kBackdropOrder = -100, kCrowdOrder = -60, kNetOrder = -40, kFrameOrder = -30,
              kShadowOrder = -20, kKeeperOrder = 0, kMarkerOrder = 30, kBallOrder = 40;

// The penalty spot and the ball's size on it.
constexpr Vec3 kSpot{0, -2.8f, 0};
constexpr float kBallSpotScale = 0.9f;

// The keeper's face box is the head's diameter; a 500 px face at 100 px/unit fills 5 units.
constexpr float kHeadRadius = 0.28f;
// The head is 0.56 units wide, so the scale is 0.56 / 5 = 0.112.
constexpr float kKeeperFaceScale = 2 * kHeadRadius / 5.0f;
// Every part weighs the same, so a swipe that pushes them all moves the figure as one.
constexpr float kPartMass = 2.5f;
// Has to equal Goalkeeper::kStandingGravity, which is put back after each walk; with different
// values the keeper would weigh differently after its first walk home.
constexpr float kStandingGravity = 2.0f;
// How fast a standing part turns back to its pose: two thirds of the way each frame.
constexpr float kBalanceForce = 40.0f;

// Fixes the 100 px per unit on which the size sums here rest, such as kKeeperFaceScale. Changing
// it would resize these pictures while the colliders kept their size.
SpritePtr WorldSprite(const std::string& asset, float svgScale = 2) {
    return Sprite::Load(asset, 100, 0, svgScale);
}

// Adds a picture as a child object and returns its renderer, so the caller can scale, tint or hide
// it. The position is relative to the parent, and the name becomes part of the path by which a
// clip finds the object, as in "Fan1/Scarf".
SpriteRenderer* Layer(GameObject* parent, const std::string& name, SpritePtr sprite, int order,
                      Vec3 localPos = {}, const std::string& layer = "Default") {
    GameObject* o = NewObject(name, parent ? &parent->transform() : nullptr);
    o->transform().SetLocalPosition(localPos);
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = std::move(sprite);
    sr->sortingLayerName = layer;
    sr->sortingOrder = order;
    return sr;
}

// ---- Animations -------------------------------------------------------------------------

constexpr int kFans = 5;
// Used both to place the fans and for the position keys of their clips. The keys overwrite the
// placed position, so both must come from the same numbers.
constexpr float kFanX[kFans] = {-2.15f, -1.07f, 0.0f, 1.07f, 2.15f};
constexpr float kFanY = 3.3f;

struct Animations {
    ControllerPtr crowd;     // the fans sway; trigger "saved": they jump and wave their scarves
    ControllerPtr title;     // the "Saved!" title; trigger "enabled": it pops up and goes
    ControllerPtr menuBall;  // the title menu's ball bobbing on the spot
};

// No transition is added, so an animator using this controller stays in its one state.
ControllerPtr SingleState(const std::string& state, ClipPtr clip) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState(state, std::move(clip));
    return c;
}

// Paths in the clips start at the object that carries the Animator: the crowd's root for "Fan1",
// the title's host for "SavedTitle", the menu ball's parent for "Ball" and "Shadow".
Animations MakeAnimations() {
    Animations a;
    auto sway = std::make_shared<AnimationClip>("Sway", 1.6f, true);
    auto cheer = std::make_shared<AnimationClip>("Cheer", 1.5f, false);
    for (int i = 0; i < kFans; ++i) {
        const std::string fan = "Fan" + std::to_string(i + 1);
        // Neighbours lean opposite ways: fans 1, 3 and 5 start at -4 degrees, fans 2 and 4 at 4.
        // The first and last keys are equal, so the loop closes without a jerk.
        const float lean = (i % 2 == 0) ? 4.0f : -4.0f;
        sway->Rotation(0, {0, 0, -lean}, fan)
            .Rotation(0.8f, {0, 0, lean}, fan)
            .Rotation(1.6f, {0, 0, -lean}, fan);
        // The idle clip holds the scarf hidden and the fan in its place, whatever moment of the
        // cheer came before.
        sway->Active(0, false, fan + "/Scarf");
        const Vec3 rest{kFanX[i], kFanY, 0};
        sway->Position(0, rest, fan);
        // The jumps start one after another along the row.
        const float d = 0.06f * static_cast<float>(i);
        // The fifth fan has d = 0.24 and lands from its second jump at 0.99 s, so even the last
        // one is down well before the clip ends at 1.5 s. A longer delay or row must still fit in
        // that time.
        cheer->Position(0, rest, fan)
            .Position(d + 0.15f, rest + Vec3{0, 0.35f, 0}, fan)
            .Position(d + 0.35f, rest, fan)
            .Position(d + 0.55f, rest + Vec3{0, 0.3f, 0}, fan)
            .Position(d + 0.75f, rest, fan)
            .Position(1.5f, rest, fan);
        // Keys the fans upright, since the sway may have left them leaning when the cheer cuts in.
        cheer->Rotation(0, {0, 0, 0}, fan).Rotation(1.5f, {0, 0, 0}, fan);
        // The scarf goes just before the end, so that the change back to the sway does not have to
        // hide it.
        cheer->Active(0, true, fan + "/Scarf").Active(1.45f, false, fan + "/Scarf");
        cheer->Rotation(0, {0, 0, -12}, fan + "/Scarf")
            .Rotation(0.25f, {0, 0, 12}, fan + "/Scarf")
            .Rotation(0.5f, {0, 0, -12}, fan + "/Scarf")
            .Rotation(0.75f, {0, 0, 12}, fan + "/Scarf")
            .Rotation(1.0f, {0, 0, -12}, fan + "/Scarf")
            .Rotation(1.5f, {0, 0, 0}, fan + "/Scarf");
    }
    auto crowd = std::make_shared<AnimatorController>();
    crowd->AddParameter("saved", AnimatorController::ParamType::Trigger);
    crowd->AddState("Sway", sway);
    crowd->AddState("Cheer", cheer);
    // The trigger works from either state, and ToSelf lets a save during a cheer start the cheer
    // afresh.
    crowd->AddAnyStateTransition("Cheer").If("saved").ToSelf();
    // Exit time is a fraction of the clip, so 1 means after the whole cheer has played.
    crowd->AddTransition("Cheer", "Sway").ExitTime(1);
    a.crowd = crowd;

    auto hidden = std::make_shared<AnimationClip>("Hidden", 0.1f, true);
    hidden->Active(0, false, "SavedTitle");
    auto show = std::make_shared<AnimationClip>("Show", 1.4f, false);
    // The title is switched off at 1.35 s, the moment its shrinking ends, so it never stands there
    // at 0.3 size.
    show->Active(0, true, "SavedTitle").Active(1.35f, false, "SavedTitle");
    // It grows past its size to 1.2, settles at 1 by 0.35 s, holds until 1.1 s and then shrinks
    // away.
    show->Scale(0, {0.2f, 0.2f, 1}, "SavedTitle")
        .Scale(0.2f, {1.2f, 1.2f, 1}, "SavedTitle")
        .Scale(0.35f, {1, 1, 1}, "SavedTitle")
        .Scale(1.1f, {1, 1, 1}, "SavedTitle")
        .Scale(1.35f, {0.3f, 0.3f, 1}, "SavedTitle");
    show->Rotation(0, {0, 0, -8}, "SavedTitle")
        .Rotation(0.35f, {0, 0, 3}, "SavedTitle")
        .Rotation(1.35f, {0, 0, 0}, "SavedTitle");
    auto title = std::make_shared<AnimatorController>();
    title->AddParameter("enabled", AnimatorController::ParamType::Trigger);
    title->AddState("Hidden", hidden);
    title->AddState("Show", show);
    title->AddAnyStateTransition("Show").If("enabled").ToSelf();
    title->AddTransition("Show", "Hidden").ExitTime(1);
    a.title = title;

    auto bob = std::make_shared<AnimationClip>("Bob", 1.2f, true);
    // One hop takes the first half of the loop and the ball rests for the second half. The shadow
    // is smallest at 0.3 s, when the ball is highest.
    bob->Position(0, {0, 0, 0}, "Ball")
        .Position(0.3f, {0, 0.35f, 0}, "Ball")
        .Position(0.6f, {0, 0, 0}, "Ball")
        .Position(1.2f, {0, 0, 0}, "Ball");
    bob->Scale(0, {1, 1, 1}, "Shadow")
        .Scale(0.3f, {0.7f, 0.7f, 1}, "Shadow")
        .Scale(0.6f, {1, 1, 1}, "Shadow")
        .Scale(1.2f, {1, 1, 1}, "Shadow");
    bob->Rotation(0, {0, 0, 0}, "Ball")
        .Rotation(0.6f, {0, 0, -90}, "Ball")
        .Rotation(1.2f, {0, 0, -90}, "Ball");
    a.menuBall = SingleState("Bob", bob);
    return a;
}

// The controllers are made on first use and then shared by the crowd, title and menu animators of
// both scenes. They are held as const because a change would reach each of those users.
const Animations& Anims() {
    static const Animations a = MakeAnimations();
    return a;
}

// ---- Templates ----------------------------------------------------------------------------

GameObject* BuildBall() {
    GameObject* o = NewObject(kBallTemplate);
    o->transform().SetLocalScale({kBallSpotScale, kBallSpotScale, 1});
    auto* rb = o->AddComponent<Rigidbody2D>();
    // The body starts weightless because the manager leaves the ball waiting on the spot for three
    // seconds before the kick.
    rb->gravityScale = 0;  // it flies by itself; gravity comes on when it arrives
    rb->mass = 0.45f;
    rb->angularDrag = 0.5f;
    rb->linearDrag = 0.6f;  // a ball that went in soon comes to rest in the net
    auto* circle = o->AddComponent<CircleCollider2D>();
    circle->radius = 0.5f;
    circle->isTrigger = true;  // passes over the keeper in flight
    circle->bounciness = 0.45f;
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = WorldSprite("goalkeeper/ball.svg");
    sr->sortingOrder = kBallOrder;
    auto* ball = o->AddComponent<Ball>();
    // The ball takes its spot from the constant that also places the shadow, and ShootBall reads
    // it back from here when it serves the ball.
    ball->startPos = kSpot;
    // These are template names, not objects, and must be the ones registered in RegisterScenes.
    ball->RedTarget = kRedTargetTemplate;
    ball->GreenTarget = kGreenTargetTemplate;
    return o;
}

// Both markers are built here and differ only in name and picture. Their order puts them in front
// of the keeper but behind the ball.
GameObject* BuildMarker(const char* name, const char* sprite) {
    GameObject* o = NewObject(name);
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = WorldSprite(sprite);
    sr->sortingOrder = kMarkerOrder;
    o->AddComponent<RemoveAfter>()->lifeTime = 1.0f;
    return o;
}

// ---- The pitch ----------------------------------------------------------------------------

Camera* BuildCamera() {
    GameObject* camObj = NewObject("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform().SetPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    // The orthographic size is half the height of the view, so the constant goes in undoubled.
    cam->orthographicSize = kViewHalfHeight;
    cam->backgroundColor = colors::green;
    return cam;
}

// The stadium, the pitch with its lines and the penalty spot, the goal with its net.
void BuildPitch() {
    // 1080 x 1920 px at 100 px/unit, scaled to the 10-unit view.
    GameObject* back = NewObject("Pitch");
    auto* bsr = back->AddComponent<SpriteRenderer>();
    const float h = static_cast<float>(std::max(Screen::height(), 1));
    // The backdrop's resolution follows the screen: a height of 1920 gives 1.1, while 640 would
    // give 0.37 and is raised to 0.4, and 2880 would give 1.65 and is cut to 1.5. The limits keep
    // it from getting too coarse or too large.
    bsr->sprite = Sprite::Load("goalkeeper/pitch_backdrop.svg", 100, 0,
                               std::clamp(h / 1920.0f * 1.1f, 0.4f, 1.5f));
    bsr->sortingLayerName = "Background";
    bsr->sortingOrder = kBackdropOrder;
    // The picture is 1920 px or 19.2 units tall; for a view 10 units high the scale is 10 / 19.2,
    // about 0.52.
    const float scale = 2 * kViewHalfHeight / 19.2f;
    back->transform().SetLocalScale({scale, scale, 1});

    // The frame is 5 x 3 units: inner box 4.6 x 2.8 from the goal line up.
    GameObject* goal = NewObject("GoalMouth");
    // This is the midpoint of ground and goal top, the same height BuildGame gives the goal's
    // collider, so the drawn goal and the target area stay together.
    goal->transform().SetPosition({0, kGroundY + (kGoalTop - kGroundY) / 2, 0});
    Layer(goal, "Net", WorldSprite("goalkeeper/goal_net.svg", 1.5f), kNetOrder, {0, 0.0f, 0});
    Layer(goal, "GoalFrame", WorldSprite("goalkeeper/goal_frame.svg", 1.5f), kFrameOrder,
          {0, 0.04f, 0});
}

// The ground, the side walls and the ceiling: the keeper stays on the pitch and in view.
void BuildBounds() {
    GameObject* ground = NewObject("Ground");
    // The box is 2 units thick and centred 1 below kGroundY, which puts its upper face exactly at
    // kGroundY. The walls and the ceiling are placed by the same rule, with their inner faces on
    // the limits.
    ground->transform().SetPosition({0, kGroundY - 1.0f, 0});
    auto* groundBox = ground->AddComponent<BoxCollider2D>();
    // The ground stays on the default layer, whose contacts with the keeper and the balls
    // SetUpLayers leaves alone, so it carries both.
    groundBox->size = {4 * kViewHalfWidth + 8, 2.0f};
    groundBox->friction = 0.8f;
    // The layer is only looked up here; SetUpLayers must have named it. On the default layer the
    // walls would no longer be limited to the keeper.
    const int bounds = LayerMask::NameToLayer(kBoundsLayer);
    const struct {
        const char* name;
        Vec2 pos, size;
    } walls[] = {
        {"WallLeft", {-kViewHalfWidth - 1.0f, 0}, {2.0f, 20.0f}},
        {"WallRight", {kViewHalfWidth + 1.0f, 0}, {2.0f, 20.0f}},
        {"Ceiling", {0, kCeilingY + 1.0f}, {2 * kViewHalfWidth + 4, 2.0f}},
    };
    // The sides of the net hold a ball that went in (they are on its layer, which the keeper
    // passes through).
    const int in = LayerMask::NameToLayer(kGoalLayer);
    // Each side is 0.16 thick and centred 0.08 outside the goal's half width, so its inner face
    // lies on the edge of the goal. SetUpLayers does not switch off contacts within this layer,
    // and a ball on it is therefore stopped.
    for (float side : {-1.0f, 1.0f}) {
        GameObject* o = NewObject(side < 0 ? "NetSideLeft" : "NetSideRight");
        if (in >= 0) o->layer = in;
        o->transform().SetPosition({side * (kGoalHalfWidth + 0.08f), (kGoalTop + kGroundY) / 2, 0});
        o->AddComponent<BoxCollider2D>()->size = {0.16f, kGoalTop - kGroundY};
    }
    for (const auto& w : walls) {
        GameObject* o = NewObject(w.name);
        if (bounds >= 0) o->layer = bounds;
        o->transform().SetPosition({w.pos.x, w.pos.y, 0});
        auto* box = o->AddComponent<BoxCollider2D>();
        box->size = w.size;
        // Much less friction than the ground has, so a keeper thrown against a wall slides along
        // it more easily.
        box->friction = 0.2f;
    }
}

// What BuildGame needs of the crowd: the root carries the Animator, and the face objects go to the
// manager, which may replace their pictures.
struct Crowd {
    GameObject* root = nullptr;
    std::vector<GameObject*> faces;
};

// Five fans in the stands in front of the painted crowd, each a shirt (tinted), a face and a
// scarf they wave when the keeper saves.
Crowd BuildCrowd() {
    Crowd c;
    c.root = NewObject("CrowdAnimator");
    const Color shirts[kFans] = {colors::red, colors::yellow, colors::blue, colors::white,
                                 colors::green};
    const char* faces[kFans] = {"goalkeeper/crowd_face_1.svg", "goalkeeper/crowd_face_2.svg",
                                "common/default_face.svg", "goalkeeper/crowd_face_3.svg",
                                "goalkeeper/crowd_face_1.svg"};
    for (int i = 0; i < kFans; ++i) {
        GameObject* fan = NewObject("Fan" + std::to_string(i + 1), &c.root->transform());
        // The root is not moved from the origin, so these world positions agree with the local
        // ones in the clips.
        fan->transform().SetPosition({kFanX[i], kFanY, 0});
        // The scale sits on a child between the fan and its pictures. It shrinks the shirt and
        // face without touching the object the clips move, and the scarf, which hangs on the fan
        // itself, keeps its full size.
        GameObject* pose = NewObject("Pose", &fan->transform());
        pose->transform().SetLocalScale({0.72f, 0.72f, 1});
        SpriteRenderer* body = Layer(pose, "Shirt", WorldSprite("goalkeeper/crowd_fan.svg"),
                                     kCrowdOrder, {0, -0.1f, 0});
        body->color = shirts[i];
        // The fan frame is 120 x 140 px; its face box (76 px) is centred 0.28 above the middle.
        SpriteRenderer* face =
            Layer(pose, "CrowdFace", WorldSprite(faces[i], 0.5f), kCrowdOrder + 1, {0, 0.18f, 0});
        // The face box is 76 px or 0.76 units wide and a face fills 5 units, so the scale is 0.76
        // / 5 = 0.152.
        face->transform().SetLocalScale({0.152f, 0.152f, 1});
        // The object is collected, not its sprite, so SetCrowdFaces can change the picture later
        // while scale and place stay.
        c.faces.push_back(&face->gameObject());
        SpriteRenderer* scarf = Layer(fan, "Scarf", WorldSprite("goalkeeper/crowd_scarf.svg"),
                                      kCrowdOrder + 2, {0, 0.62f, 0});
        // Hidden from the start; the cheer clip turns it on.
        scarf->gameObject().SetActive(false);
    }
    c.root->AddComponent<Animator>()->controller = Anims().crowd;
    return c;
}

// ---- The keeper ---------------------------------------------------------------------------

enum class Shape { Box, Circle };

// One row of the figure's table, from which BuildKeeper makes both the picture and the physics of
// a part. A row without a sprite is the head, which gets a face and a frame instead.
struct BodyPartDef {
    const char* name;
    const char* sprite;
    Vec2 pos;        // world units, standing
    float rotation;  // degrees, standing
    Shape shape;
    Vec2 size;    // box size, or (radius, -) for a circle
    bool mirror;  // the sprite drawn mirrored in x
    int order;
    float balance;  // Balance force (0: none)
};

// Standing pose around the pelvis at (0, 0.55); feet on the goal line at -0.3. The arms are
// held out and a little down (the left one turned 24.475 degrees, the right one -22.08).
constexpr float kLeftArm = 24.475f, kRightArm = -22.08f;
// The arms start here in BodyPartDefs and their hinges sit here in JointDefs, so moving a shoulder
// moves both.
constexpr Vec2 kLeftShoulder{-0.3f, 1.22f}, kRightShoulder{0.3f, 1.22f};
constexpr float kArmLength = 0.5f, kHandRadius = 0.15f;

// The point at a given distance and direction from another. From the right shoulder (0.3, 1.22) at
// -22.08 degrees, 0.5 units lead to about (0.76, 1.03), the wrist.
Vec2 Along(Vec2 from, float angleDeg, float length) {
    const float a = angleDeg * Mathf::Deg2Rad;
    return {from.x + std::cos(a) * length, from.y + std::sin(a) * length};
}

// Part indices, in Goalkeeper's body order.
enum Part {
    // The values index BodyPartDefs and Keeper::parts as well, so a new or moved part needs the
    // same change in the table.
    Pelvis,
    LeftLeg,
    RightLeg,
    LeftFoot,
    RightFoot,
    Torso,
    HeadPart,
    LeftArm,
    LeftHand,
    RightArm,
    RightHand,
    // Not a part itself: being last, it has the value 11 and sizes the arrays.
    kParts
};

// The rows must stand in the order of Part, since they are read by index. An arm's centre lies
// half its length from the shoulder, and a hand's centre a little past the end of the arm, so that
// glove and arm overlap.
std::array<BodyPartDef, kParts> BodyPartDefs() {
    // The left arm points to 204.475 degrees, down and to the left, yet its row has a rotation of
    // 24.475: half a turn more would leave the box covering the same area.
    const float left = 180 + kLeftArm, right = kRightArm;  // directions the arms point in
    return {{
        {"pelvisRigidBody",
         "goalkeeper/keeper_pelvis.svg",
         {0, 0.55f},
         0,
         Shape::Box,
         {0.5f, 0.3f},
         false,
         2,
         0},
        {"leftLeg",
         "goalkeeper/keeper_leg.svg",
         {-0.14f, 0.12f},
         0,
         Shape::Box,
         {0.16f, 0.58f},
         false,
         1,
         kBalanceForce},
        {"rightLeg",
         "goalkeeper/keeper_leg.svg",
         {0.14f, 0.12f},
         0,
         Shape::Box,
         {0.16f, 0.58f},
         false,
         1,
         kBalanceForce},
        {"leftFoot",
         "goalkeeper/keeper_foot.svg",
         {-0.2f, -0.23f},
         0,
         Shape::Box,
         {0.32f, 0.14f},
         true,
         1,
         kBalanceForce},
        {"rightFoot",
         "goalkeeper/keeper_foot.svg",
         {0.2f, -0.23f},
         0,
         Shape::Box,
         {0.32f, 0.14f},
         false,
         1,
         kBalanceForce},
        {"Body",
         "goalkeeper/keeper_body.svg",
         {0, 1.0f},
         0,
         Shape::Box,
         {0.56f, 0.62f},
         false,
         3,
         kBalanceForce},
        {"Head", nullptr, {0, 1.6f}, 0, Shape::Circle, {kHeadRadius, 0}, false, 6, kBalanceForce},
        {"leftArm",
         "goalkeeper/keeper_arm.svg",
         Along(kLeftShoulder, left, kArmLength / 2),
         kLeftArm,
         Shape::Box,
         {0.52f, 0.16f},
         false,
         4,
         kBalanceForce},
        {"leftHand",
         "goalkeeper/keeper_glove.svg",
         Along(kLeftShoulder, left, kArmLength + kHandRadius * 0.7f),
         kLeftArm + 90,
         Shape::Circle,
         {kHandRadius, 0},
         false,
         5,
         kBalanceForce},
        {"rightArm",
         "goalkeeper/keeper_arm.svg",
         Along(kRightShoulder, right, kArmLength / 2),
         kRightArm,
         Shape::Box,
         {0.52f, 0.16f},
         true,
         4,
         kBalanceForce},
        {"rightHand",
         "goalkeeper/keeper_glove.svg",
         Along(kRightShoulder, right, kArmLength + kHandRadius * 0.7f),
         kRightArm - 90,
         Shape::Circle,
         {kHandRadius, 0},
         true,
         5,
         kBalanceForce},
    }};
}

// The hinge is added to the first part and ties it to the second. The point uses the coordinates
// of the body table, before the figure is moved to its place in the scene; the limits are in
// degrees.
struct JointDef {
    Part part, connected;
    Vec2 at;  // world point, standing
    float min, max;
};

// Ten hinges join eleven parts into one tree: each part except the pelvis is hung once, on the
// neighbour nearer to the pelvis. Left and right limits mirror each other, so -115 to 65 on the
// left arm becomes -65 to 115 on the right.
std::array<JointDef, kParts - 1> JointDefs() {
    const float left = 180 + kLeftArm, right = kRightArm;
    return {{
        {Torso, Pelvis, {0, 0.7f}, -30, 30},
        {HeadPart, Torso, {0, 1.32f}, -30, 30},
        {LeftLeg, Pelvis, {-0.14f, 0.4f}, -60, 60},
        {RightLeg, Pelvis, {0.14f, 0.4f}, -60, 60},
        {LeftFoot, LeftLeg, {-0.14f, -0.16f}, -25, 25},
        {RightFoot, RightLeg, {0.14f, -0.16f}, -25, 25},
        // Arms turn from their rest angle: up over the head or down to the side.
        {LeftArm, Torso, kLeftShoulder, -115, 65},
        {RightArm, Torso, kRightShoulder, -65, 115},
        {LeftHand, LeftArm, Along(kLeftShoulder, left, kArmLength), -35, 35},
        {RightHand, RightArm, Along(kRightShoulder, right, kArmLength), -35, 35},
    }};
}

// `world` in the local space of a body standing at `pos` turned by `rotation` degrees.
Vec2 ToLocal(Vec2 world, Vec2 pos, float rotation) {
    // Turning by the negative angle undoes the body's own rotation. For a body at (0, 1) turned 90
    // degrees, the world point (0, 2) becomes (1, 0).
    const float a = -rotation * Mathf::Deg2Rad;
    const Vec2 d = world - pos;
    return {d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a)};
}

// The parts are filled in with or without physics, but only the physics figure has bodies to fetch
// from them. The face is the picture object inside the head.
struct Keeper {
    GameObject* root = nullptr;
    std::array<GameObject*, kParts> parts{};
    GameObject* face = nullptr;
};

// The keeper figure: 11 parts in the standing pose. With `physics` each part is a body tagged
// "Player" on the keeper layer, joined to its neighbour by a limited hinge, the upright ones
// balanced; without, only the picture (the title menu's).
Keeper BuildKeeper(bool physics, Vec2 at = {}) {
    Keeper k;
    k.root = NewObject("Goalkeeper");
    const auto defs = BodyPartDefs();
    const int layer = LayerMask::NameToLayer(kKeeperLayer);
    for (int i = 0; i < kParts; ++i) {
        const BodyPartDef& s = defs[static_cast<size_t>(i)];
        GameObject* o = NewObject(s.name, &k.root->transform());
        // The offset shifts the whole figure, so the pelvis ends up 0.55 above it.
        o->transform().SetPosition({at.x + s.pos.x, at.y + s.pos.y, 0});
        o->transform().SetEulerAngles({0, 0, s.rotation});
        k.parts[static_cast<size_t>(i)] = o;
        if (s.sprite) {
            SpriteRenderer* sr =
                Layer(o, "Picture", WorldSprite(s.sprite, 3), kKeeperOrder + s.order);
            // The mirroring is done on the picture's own child object; a negative scale on the
            // part would also reach its collider and hinge.
            if (s.mirror) sr->transform().SetLocalScale({-1, 1, 1});
        } else {
            SpriteRenderer* face =
                Layer(o, "CustomSprite", WorldSprite("common/default_face.svg", 0.5f),
                      kKeeperOrder + s.order);
            face->transform().SetLocalScale({kKeeperFaceScale, kKeeperFaceScale, 1});
            k.face = &face->gameObject();
            // The frame is drawn one order above the face and so covers its edge, whichever face
            // is put in.
            SpriteRenderer* frame =
                Layer(o, "HeadFrame", WorldSprite("goalkeeper/keeper_head_frame.svg", 3),
                      kKeeperOrder + s.order + 1);
            // The factor is exactly 1 for a head radius of 0.28 and lets the frame grow along with
            // a larger head.
            const float f = 2 * kHeadRadius / 0.56f;
            frame->transform().SetLocalScale({f, f, 1});
        }
        // The menu's figure ends here: pictures only, with no tag, layer or body.
        if (!physics) continue;
        o->tag = "Player";
        if (layer >= 0) o->layer = layer;
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->mass = kPartMass;
        rb->gravityScale = kStandingGravity;
        rb->linearDrag = 0.1f;
        rb->angularDrag = 2.0f;
        // The pelvis has no Balance, as its row says 0, so the frozen rotation is what keeps it
        // upright. GoalkeeperFall lifts it and StandAfter sets it again.
        if (i == Pelvis) rb->constraints = RigidbodyConstraints2D::FreezeRotation;
        if (s.shape == Shape::Box) {
            auto* box = o->AddComponent<BoxCollider2D>();
            box->size = s.size;
            box->friction = (i == LeftFoot || i == RightFoot) ? 0.9f : 0.5f;
        } else {
            // For a circle only the first number of the size is used, as the radius.
            o->AddComponent<CircleCollider2D>()->radius = s.size.x;
        }
        if (s.balance > 0) {
            auto* b = o->AddComponent<Balance>();
            // Each part is balanced towards its own standing angle, not towards zero; the left
            // hand, for example, aims at 114.475 degrees.
            b->targetRotation = s.rotation;
            b->force = s.balance;
        }
    }
    if (!physics) return k;
    // The hinges come in a second pass, when all parts have their bodies. The rows of JointDefs
    // can then stand in any order, because the neighbour's body is sure to be there.
    for (const JointDef& j : JointDefs()) {
        GameObject* o = k.parts[j.part];
        const BodyPartDef& s = defs[j.part];
        auto* hinge = o->AddComponent<HingeJoint2D>();
        hinge->connectedBody = k.parts[j.connected]->GetComponent<Rigidbody2D>();
        // Point and part are both taken from the unshifted table, so the figure's place in the
        // scene cancels out. The left leg, centred at (-0.14, 0.12) with its hip at (-0.14, 0.4),
        // gets the anchor (0, 0.28).
        hinge->anchor = ToLocal(j.at, s.pos, s.rotation);
        hinge->useLimits = true;
        hinge->limits = {j.min, j.max};
    }
    return k;
}

// The face supply: puts the default character's face on the keeper at start.
void FaceSupply(GameObject* face) {
    auto* csc = NewObject("CustomSpriteController")
                    ->AddComponent<characters::InGameCustomSpriteController>();
    csc->CustomSprite = face;
    csc->AutoLoadSprite = true;
}

// Both scenes play the same loop, each at its own volume. The source is returned so that the menu
// can hand it to its mute button.
AudioSource* Music(float volume) {
    auto* music = NewObject("Music")->AddComponent<AudioSource>();
    music->clip = AudioClip::Load("sounds/goalkeeper/stadium_loop.mus");
    music->loop = true;
    music->playOnAwake = true;
    music->volume = volume;
    return music;
}

// ---- Title menu ---------------------------------------------------------------------------

void BuildTitle() {
    // Portrait 9:16 is the shape of the 1080 x 1920 backdrop. With no renderer present the scene
    // is still built.
    if (Renderer* r = Renderer::Current()) r->SetSceneAspect(9.0f / 16.0f);
    BuildCamera();
    BuildPitch();
    BuildCrowd();
    AudioSource* music = Music(0.5f);

    // A figure without physics needs no collision layers, which is why the menu can do without
    // SetUpLayers.
    Keeper keeper = BuildKeeper(false, {0, 0});
    FaceSupply(keeper.face);

    // The ball bounces between the goal and the Play button.
    GameObject* ball = NewObject("MenuBall");
    // Only this parent is placed in the scene. The clip moves the ball and shadow beneath it in
    // local coordinates, so moving the parent moves the whole bounce.
    ball->transform().SetPosition({0, -1.6f, 0});
    SpriteRenderer* shadow = Layer(ball, "Shadow", WorldSprite("goalkeeper/ball_shadow.svg"),
                                   kShadowOrder, {0, -0.4f, 0});
    shadow->transform().SetLocalScale({0.9f, 0.9f, 1});
    SpriteRenderer* b = Layer(ball, "Ball", WorldSprite("goalkeeper/ball.svg"), kBallOrder);
    b->transform().SetLocalScale({kBallSpotScale, kBallSpotScale, 1});
    ball->AddComponent<Animator>()->controller = Anims().menuBall;

    // Made before the canvas because the play and home buttons are handed this controller.
    shell::InGameTitleController* title = ui::NavigationHub(kGameId, "HomeScene");

    GameObject* canvas = ui::Canvas("Canvas", 0);
    ui::TitleBanner(canvas, "Goalkeeper", 92, 150);
    ui::PlayButton(canvas, title, {0, 420});
    // The numbers are plain text: 4 of 7 is the majority ResultLine asks for with maxKicks at 7,
    // and the hint has to be edited when that changes.
    ui::HintPill(canvas, "Swipe to dive. Save 4 of 7 kicks!", 44, {0.5f, 0}, {0, 250}, {900, 110},
                 {860, 80});
    ui::HomeButton(canvas, title, {130, 110});
    ui::MuteButton(canvas, music, {-130, 110});
}

// ---- Game -----------------------------------------------------------------------------------

struct Hud {
    GoalDisplay* display = nullptr;
    Animator* savedTitle = nullptr;
};

Hud BuildHud() {
    Hud h;
    GameObject* canvas = ui::Canvas("Canvas", 0);
    Image* row = ui::Pill(canvas, "GoalDisplay", {0.5f, 1}, {0, -95}, {990, 150});
    auto* display = row->gameObject().AddComponent<GoalDisplay>();
    display->SavedImageSprite = Sprite::Load("goalkeeper/status_saved.svg", 100, 0, 1.5f);
    display->GoalImageSprite = Sprite::Load("goalkeeper/status_goal.svg", 100, 0, 1.5f);
    // One image for each of the manager's seven kicks. If the row were shorter, SetGoalStatus
    // would log the later kicks and show nothing for them.
    for (int i = 0; i < 7; ++i) {
        // The images are centred on the row: the first sits at x -396, the fourth at 0, the
        // seventh at 396. At 112 wide and 132 apart they leave gaps of 20.
        Image* img = ui::Picture(&row->gameObject(), "GoalStatus" + std::to_string(i + 1),
                                 "goalkeeper/status_empty.svg",
                                 {static_cast<float>(i - 3) * 132.0f, 0}, {112, 112});
        // The order of adding is the order of the kicks, since SetGoalStatus finds the image by
        // its index.
        display->GoalStatusImages.push_back(img);
    }
    h.display = display;

    GameObject* host = ui::Group(canvas, "SavedTitleAnimator", {0, 330}, {860, 240});
    GameObject* title = ui::Group(host, "SavedTitle", {0, 0}, {860, 240});
    ui::Picture(title, "Ribbon", "ui/ribbon.svg", {0, 0}, {860, 230});
    ui::Label(title, "SavedText", "Saved!", 96, {0, 10}, {560, 120}, colors::white);
    // Starts hidden and appears when GoalSaved sets the "enabled" trigger.
    title->SetActive(false);
    // The Animator sits on the host, which stays active. The title it switches on and off is a
    // child, so hiding the title does not stop the animation that must show it again.
    h.savedTitle = host->AddComponent<Animator>();
    h.savedTitle->controller = Anims().title;
    return h;
}

// Two things appear at different times: resultsPanel with the result line when GameOver shows it,
// and the frame with the card once ShowResults runs.
struct Results {
    GameObject* resultsPanel = nullptr;
    Text* savedText = nullptr;
    ui::ResultsFrame frame;
    GifShare* gif = nullptr;
};

Results BuildResults(shell::InGameTitleController* nav) {
    Results r;
    r.frame = ui::ResultsCard({0, -150}, {900, 1260});
    GameObject* p = r.frame.panel;
    // Positions are from the card's centre (its edges at +-630).
    Button* share = ui::ShareTextButton(p, {0, -290}, {380, 130});
    ui::NavigationRow(p, nav, {0, -450}, 250, 150);
    // The share button is made first because the preview takes it. The size of 360 x 640 keeps the
    // 9:16 shape of the game view.
    r.gif = ui::GifPreview(p, {0, 170}, {360, 640}, share, 270);

    // The result line over the panel, shown after the final whistle.
    GameObject* top = ui::Canvas("ResultsCanvas", 11);
    // The line stands on its own canvas, apart from the card, so GameOver can show it before the
    // card is opened.
    r.resultsPanel = ui::Group(top, "ResultsPanel", {0, 690}, {1000, 220});
    ui::Card(r.resultsPanel, "ResultCard", {0, 0}, {1000, 190}, colors::ink);
    ui::Picture(r.resultsPanel, "Trophy", "common/star.svg", {-440, 60}, {110, 110});
    ui::Picture(r.resultsPanel, "Trophy2", "common/star.svg", {440, 60}, {110, 110});
    // Left empty here; GameOver writes the text, and the manager's Start hides the label until
    // then.
    r.savedText =
        ui::Label(r.resultsPanel, "GoalsSavedText", "", 56, {0, 0}, {900, 120}, colors::yellow);
    return r;
}

// The keeper's controls: a swipe pushes the pelvis and everything above it, so the legs
// trail and the figure leans into its dive.
void BuildSwipe(const Keeper& k, Goalkeeper* keeper, GameManagerGoalkeeper* gm) {
    // Needs the figure built with physics, as the picture-only one has no bodies to push. The
    // pelvis is given twice, once among the pushed bodies and once by itself.
    auto* swipe = NewObject("SwipeControl")->AddComponent<SwipeControl>();
    for (Part p : {Pelvis, Torso, HeadPart, LeftArm, LeftHand, RightArm, RightHand})
        swipe->targetRigidBody.push_back(k.parts[p]->GetComponent<Rigidbody2D>());
    swipe->pelvisRigidBody = k.parts[Pelvis]->GetComponent<Rigidbody2D>();
    swipe->keeper = keeper;
    swipe->gm = gm;
}

void BuildGame() {
    if (Renderer* r = Renderer::Current()) r->SetSceneAspect(9.0f / 16.0f);
    // Comes before BuildBounds and BuildKeeper, which look the layers up by name and leave their
    // objects on the default layer when a name is unknown.
    SetUpLayers();
    BuildCamera();
    BuildPitch();
    BuildBounds();
    Crowd crowd = BuildCrowd();
    Music(0.4f);

    GameObject* goalObj = NewObject("Goal");
    goalObj->transform().SetPosition({0, (kGoalTop + kGroundY) / 2, 0});
    goalObj->layer = Physics2D::IgnoreRaycastLayer;
    auto* goalBox = goalObj->AddComponent<BoxCollider2D>();
    // The box only marks the target area for Goal to measure; as a trigger it stops neither ball
    // nor keeper. Its size is set while the scene is built, so that Goal::Start finds the final
    // bounds.
    goalBox->isTrigger = true;
    goalBox->size = {2 * kGoalHalfWidth, kGoalTop - kGroundY};
    auto* goal = goalObj->AddComponent<Goal>();

    GameObject* shadow = NewObject("BallShadow");
    // The shadow lies 0.38 below the centre of the waiting ball. ShootBall shows it with the ball
    // and hides it at the kick.
    shadow->transform().SetPosition(kSpot + Vec3{0, -0.38f, 0});
    shadow->AddComponent<SpriteRenderer>()->sprite = WorldSprite("goalkeeper/ball_shadow.svg");
    shadow->GetComponent<SpriteRenderer>()->sortingOrder = kShadowOrder;
    shadow->SetActive(false);

    GameObject* soundObj = NewObject("SoundManagerGoalkeeper");
    auto* effects = soundObj->AddComponent<AudioSource>();
    // This source is for single effects on request, unlike the music, which starts by itself.
    effects->playOnAwake = false;
    auto* sounds = soundObj->AddComponent<SoundManagerGoalkeeper>();
    sounds->audioSource = effects;
    sounds->SavedSound = AudioClip::Load("sounds/goalkeeper/saved.sfx");
    sounds->MissedSound = AudioClip::Load("sounds/goalkeeper/missed.sfx");
    sounds->BallSound = AudioClip::Load("sounds/goalkeeper/kick.sfx");
    sounds->WhistleSound = AudioClip::Load("sounds/goalkeeper/whistle.sfx");
    sounds->FinalWhistleSound = AudioClip::Load("sounds/goalkeeper/final_whistle.sfx");
    sounds->HitNetSound = AudioClip::Load("sounds/goalkeeper/net.sfx");

    // The table puts the pelvis at y 0.55, so taking that off here lands it exactly at (kPelvisX,
    // kPelvisY).
    Keeper k = BuildKeeper(true, {kPelvisX, kPelvisY - 0.55f});
    auto* keeper = k.root->AddComponent<Goalkeeper>();
    auto rb = [&](Part p) { return k.parts[p]->GetComponent<Rigidbody2D>(); };
    // Each part goes to the field that Bodies() returns at the same index, pelvis first; swapping
    // two would give StandAfter the wrong angles for arms and hands.
    keeper->pelvisRigidBody = rb(Pelvis);
    keeper->leftLeg = rb(LeftLeg);
    keeper->rightLeg = rb(RightLeg);
    keeper->leftFoot = rb(LeftFoot);
    keeper->rightFoot = rb(RightFoot);
    keeper->Body = rb(Torso);
    keeper->Head = rb(HeadPart);
    keeper->leftArm = rb(LeftArm);
    keeper->leftHand = rb(LeftHand);
    keeper->rightArm = rb(RightArm);
    keeper->rightHand = rb(RightHand);
    FaceSupply(k.face);

    shell::InGameTitleController* nav = ui::NavigationHub(kGameId);

    Hud hud = BuildHud();
    Results results = BuildResults(nav);

    // Unlike the keeper's face supply, this one gets no object to fill and no automatic loading;
    // the manager asks it for a list of faces in Start.
    auto* csc = NewObject("CrowdSpriteController")
                    ->AddComponent<characters::InGameCustomSpriteController>();

    GameObject* gmObj = NewObject("GameManagerGoalkeeper");
    auto* gm = gmObj->AddComponent<GameManagerGoalkeeper>();
    gm->keeper = keeper;
    gm->keeperBody = k.parts[Torso];
    // The ball is given by template name because ShootBall makes a new one for every kick.
    gm->Ball = kBallTemplate;
    gm->BallShadow = shadow;
    gm->goal = goal;
    gm->soundManager = sounds;
    gm->goalDisplay = hud.display;
    gm->CrowdAnimator = crowd.root->GetComponent<Animator>();
    gm->SavedTitleAnimator = hud.savedTitle;
    gm->GoalsSavedText = results.savedText;
    gm->gifShare = results.gif;
    // Both panels can be left showing here, since the manager's Start hides them before the first
    // kick.
    gm->GameOverObject = results.frame.gameOver;
    gm->ResultsPanel = results.resultsPanel;
    gm->CustomSpriteControl = csc;
    // Kept from left to right, so that with one face per figure the faces appear in the order of
    // the list.
    for (GameObject* f : crowd.faces) gm->crowdSprites.push_back(f);

    BuildSwipe(k, keeper, gm);
}

}  // namespace

void SetUpLayers() {
    const int keeper = EnsureLayer(kKeeperLayer);
    const int bounds = EnsureLayer(kBoundsLayer);
    const int arrived = EnsureLayer(kArrivedLayer);
    const int in = EnsureLayer(kGoalLayer);
    // With a layer missing the collision rules are left as they were, since a negative number is
    // no layer to set them for.
    if (keeper < 0 || bounds < 0 || arrived < 0 || in < 0) return;
    // The walls hold only the keeper.
    for (int l = 0; l < 32; ++l) Physics2D::IgnoreLayerCollision(bounds, l, l != keeper);
    // The parts never touch each other (the joints hold them), nor the balls.
    Physics2D::IgnoreLayerCollision(keeper, keeper, true);
    // An arrived ball and the keeper pass through each other, so a save has to come from the
    // ball's own search around its arrival point and not from a contact.
    Physics2D::IgnoreLayerCollision(keeper, arrived, true);
    Physics2D::IgnoreLayerCollision(keeper, in, true);
    // Balls that are done fall past each other.
    Physics2D::IgnoreLayerCollision(arrived, in, true);
    Physics2D::IgnoreLayerCollision(arrived, arrived, true);
}

// Hands the engine the functions that build things. The names must be the constants used
// elsewhere: the manager makes its ball by kBallTemplate, and the ball is given the two marker
// names.
void RegisterScenes(Engine& engine) {
    engine.RegisterTemplate(kBallTemplate, BuildBall);
    // BuildMarker takes a name and a picture, so a small function without arguments wraps it;
    // BuildBall needs none and is passed directly.
    engine.RegisterTemplate(kGreenTargetTemplate, [] {
        return BuildMarker(kGreenTargetTemplate, "goalkeeper/marker_saved.svg");
    });
    engine.RegisterTemplate(kRedTargetTemplate, [] {
        return BuildMarker(kRedTargetTemplate, "goalkeeper/marker_goal.svg");
    });
    engine.RegisterScene(kTitleScene, BuildTitle);
    engine.RegisterScene(kGameScene, BuildGame);
}

}  // namespace goalkeeper
