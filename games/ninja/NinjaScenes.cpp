#include "games/ninja/NinjaScenes.h"

#include <algorithm>
#include <any>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "characters/InGameCustomSpriteController.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Screen.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/services/GifPreviewPlayer.h"
#include "engine/services/GifRecorder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "games/ninja/CameraController.h"
#include "games/ninja/CharacterListNinja.h"
#include "games/ninja/CoinController.h"
#include "games/ninja/DestroyObject.h"
#include "games/ninja/GameManagerNinjaRun.h"
#include "games/ninja/ObstacleController.h"
#include "games/ninja/Parallaxing.h"
#include "games/ninja/PlatformGenerate.h"
#include "games/ninja/PlayerController.h"
#include "games/ninja/ScoreManagerNinja.h"
#include "games/ninja/SoundManagerNinja.h"
#include "games/ninja/Tiling.h"
#include "games/ninja/Timer.h"
#include "games/ninja/UIManager.h"
#include "shell/AudioManagerNinja.h"
#include "shell/GameOverKit.h"
#include "shell/GifShare.h"
#include "shell/InGameTitleController.h"
#include "shell/ScoreManager.h"
#include "shell/TitleKit.h"
#include "shell/UiKit.h"

using namespace engine;
namespace ui = shell::ui;
namespace colors = shell::ui::colors;

namespace ninja {

namespace {

using ClipPtr = std::shared_ptr<const AnimationClip>;
using ControllerPtr = std::shared_ptr<const AnimatorController>;

// Sorting orders. The sky, mountains, clouds and trees are on "Background"; the world on
// "Default".
constexpr int kSkyOrder = -100, kCloudOrder = -95, kMountainOrder = -90, kTreesOrder = -80,
              kChasmOrder = -70;
constexpr int kBlockOrder = 0, kCoinOrder = 5, kObstacleOrder = 10, kPlayerOrder = 20;

// The figure frames are 140 x 160 px at 100 px a unit; the feet stand 15 px above the
// frame's bottom edge and the face window is centred at (76, 44).
constexpr float kFigureCentreY = 0.8f - 0.15f;
constexpr Vec3 kFaceOffset{0.06f, kFigureCentreY + 0.36f, 0};
constexpr float kFaceScale = 0.58f / 5.0f;  // a 5-unit face into the 58 px face window
// The runner's body: a box over the legs and trunk, the ground test just under the feet.
constexpr Vec2 kPlayerBox{0.6f, 1.25f};
// Depths of the parallax layers (their z: farther back moves more with the camera).
constexpr float kMountainsZ = 8, kCloudsZ = 9, kTreesZ = 4;
constexpr float kSmoothing = 6;
// The teammates' size against the ninja's.
constexpr float kTeammateScale = 0.72f;

int NamedLayer(const char* name, int preferred) {
    int l = LayerMask::NameToLayer(name);
    if (l >= 0) return l;
    for (int i = preferred; i < 32; ++i)
        if (LayerMask::LayerToName(i).empty() && LayerMask::SetLayerName(i, name)) return i;
    return 0;
}

SpritePtr WorldSprite(const std::string& asset, float svgScale = 1.0f) {
    return Sprite::Load(asset, 100, 0, svgScale);
}

// A backdrop picture rasterised at the game screen's own pixel size. Headless, the software
// renderer then samples it texel for texel (point sampling, a third of the bilinear cost for
// these screen-filling layers); in a window the GPU filters it as usual.
SpritePtr BackdropSprite(const std::string& asset) {
    const float pixelsPerUnit =
        static_cast<float>(std::max(Screen::height(), 1)) / (2 * kViewHalfHeight);
    const float svgScale = std::clamp(pixelsPerUnit / 100.0f, 0.25f, 2.0f);
    SpritePtr s = Sprite::Load(asset, 100, 0, svgScale);
    if (s && s->texture && Application::isHeadless()) s->texture->filter = Texture::Filter::Point;
    return s;
}

SpritePtr WithPivot(const SpritePtr& s, Vec2 pivot) {
    if (!s) return nullptr;
    return Sprite::Create(s->texture, s->rect, pivot, s->pixelsPerUnit);
}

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

template <class T>
void Bind(Button* b, T* target, void (T::*op)()) {
    b->onClick.Subscribe(target, op);
}

// ---- Animations -------------------------------------------------------------------------

struct Animations {
    ControllerPtr ninja;     // "Ninja_run", "Ninja_jump", "Ninja_slash", "Ninja_die"
    ControllerPtr enemy;     // "Obstacle_idle", "Obstacle_attack", "Obstacle_die"
    ControllerPtr teammate;  // the same states with the teammate's pictures
    ControllerPtr coin;      // the shine of the coin
    ControllerPtr newScore;  // "Idle", "NewScore": the score text's pop
    ControllerPtr hint;      // a gentle pulse for hints
};

std::vector<std::any> Frames(std::initializer_list<const char*> assets) {
    std::vector<std::any> v;
    for (const char* a : assets) v.emplace_back(WorldSprite(a));
    return v;
}

ControllerPtr ObstacleAnimations(const char* idle, const char* attack) {
    auto idleClip = std::make_shared<AnimationClip>("Obstacle_idle", 0.8f, true);
    idleClip->Sprite(0, WorldSprite(idle), "Body");
    idleClip->Scale(0, {1, 1, 1}, "Body")
        .Scale(0.4f, {1.03f, 0.97f, 1}, "Body")
        .Scale(0.8f, {1, 1, 1}, "Body");
    idleClip->Active(0, false, "Spark");
    auto attackClip = std::make_shared<AnimationClip>("Obstacle_attack", 0.35f, false);
    attackClip->Sprite(0, WorldSprite(attack), "Body");
    attackClip->Rotation(0, {0, 0, 0}, "Body")
        .Rotation(0.15f, {0, 0, 12}, "Body")
        .Rotation(0.35f, {0, 0, 0}, "Body");
    // Knocked over and faded, with a flash of stars.
    auto dieClip = std::make_shared<AnimationClip>("Obstacle_die", 0.6f, false);
    dieClip->Sprite(0, WorldSprite(idle), "Body");
    dieClip->Rotation(0, {0, 0, 0}, "Body").Rotation(0.35f, {0, 0, -80}, "Body");
    dieClip->Position(0, {0, kFigureCentreY, 0}, "Body").Position(0.35f, {0.2f, 0.35f, 0}, "Body");
    dieClip->Color(0, Color::white(), "Body").Color(0.6f, Color{1, 1, 1, 0.45f}, "Body");
    dieClip->Active(0, true, "Spark").Active(0.45f, false, "Spark");
    dieClip->Scale(0, {0.4f, 0.4f, 1}, "Spark").Scale(0.3f, {1.2f, 1.2f, 1}, "Spark");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Obstacle_idle", idleClip);
    c->AddState("Obstacle_attack", attackClip);
    c->AddState("Obstacle_die", dieClip);
    return c;
}

Animations MakeAnimations() {
    Animations a;
    auto run = std::make_shared<AnimationClip>("Ninja_run", 0.4f, true);
    run->SpriteFrames(Frames({"ninja/runner_run_1.svg", "ninja/runner_run_2.svg",
                              "ninja/runner_run_3.svg", "ninja/runner_run_4.svg"}),
                      10, "Pose/Figure/Body");
    run->Rotation(0, {0, 0, 0}, "Pose/Figure").Active(0, false, "Pose/Figure/SlashArc");
    auto jump = std::make_shared<AnimationClip>("Ninja_jump", 0.45f, false);
    jump->Sprite(0, WorldSprite("ninja/runner_jump.svg"), "Pose/Figure/Body");
    jump->Rotation(0, {0, 0, 0}, "Pose/Figure")
        .Rotation(0.2f, {0, 0, 8}, "Pose/Figure")
        .Rotation(0.45f, {0, 0, 0}, "Pose/Figure");
    jump->Active(0, false, "Pose/Figure/SlashArc");
    auto slash = std::make_shared<AnimationClip>("Ninja_slash", 0.3f, false);
    slash->Sprite(0, WorldSprite("ninja/runner_slash.svg"), "Pose/Figure/Body");
    slash->Rotation(0, {0, 0, 0}, "Pose/Figure");
    slash->Active(0, true, "Pose/Figure/SlashArc").Active(0.22f, false, "Pose/Figure/SlashArc");
    slash->Rotation(0, {0, 0, 60}, "Pose/Figure/SlashArc")
        .Rotation(0.2f, {0, 0, -60}, "Pose/Figure/SlashArc");
    auto die = std::make_shared<AnimationClip>("Ninja_die", 0.6f, false);
    die->Sprite(0, WorldSprite("ninja/runner_die.svg"), "Pose/Figure/Body");
    die->Active(0, false, "Pose/Figure/SlashArc");
    die->Rotation(0, {0, 0, 0}, "Pose/Figure").Rotation(0.3f, {0, 0, 25}, "Pose/Figure");
    auto ninja = std::make_shared<AnimatorController>();
    ninja->AddState("Ninja_run", run);
    ninja->AddState("Ninja_jump", jump);
    ninja->AddState("Ninja_slash", slash);
    ninja->AddState("Ninja_die", die);
    a.ninja = ninja;

    a.enemy = ObstacleAnimations("ninja/enemy.svg", "ninja/enemy_attack.svg");
    a.teammate = ObstacleAnimations("ninja/teammate.svg", "ninja/teammate.svg");

    auto shine = std::make_shared<AnimationClip>("Shine", 0.9f, true);
    shine->SpriteFrames(Frames({"ninja/coin.svg", "ninja/coin_spin_2.svg", "ninja/coin_spin_3.svg",
                                "ninja/coin_spin_2.svg"}),
                        4.5f, "Picture");
    auto coin = std::make_shared<AnimatorController>();
    coin->AddState("Shine", shine);
    a.coin = coin;

    auto idle = std::make_shared<AnimationClip>("Idle", 0.1f, false);
    idle->Scale(0, {1, 1, 1});
    auto pop = std::make_shared<AnimationClip>("NewScore", 0.3f, false);
    pop->Scale(0, {1, 1, 1}).Scale(0.12f, {1.35f, 1.35f, 1}).Scale(0.3f, {1, 1, 1});
    pop->Color(0, colors::yellow).Color(0.3f, colors::white);
    auto score = std::make_shared<AnimatorController>();
    score->AddState("Idle", idle);
    score->AddState("NewScore", pop);
    a.newScore = score;

    auto pulse = std::make_shared<AnimationClip>("Pulse", 1.2f, true);
    pulse->Scale(0, {1, 1, 1}).Scale(0.6f, {1.06f, 1.06f, 1}).Scale(1.2f, {1, 1, 1});
    auto hint = std::make_shared<AnimatorController>();
    hint->AddState("Pulse", pulse);
    a.hint = hint;
    return a;
}

const Animations& Anims() {
    static const Animations a = MakeAnimations();
    return a;
}

// ---- Figures ------------------------------------------------------------------------------

struct Figure {
    GameObject* figure = nullptr;
    GameObject* face = nullptr;
};

// The ninja's picture: body frames, the player's face in the hood, its outline and headband,
// and the sword's arc shown while slashing, in "Pose/Figure" with the feet at `feetY`.
Figure BuildNinjaFigure(GameObject* parent, float feetY) {
    Figure f;
    GameObject* pose = NewObject("Pose", &parent->transform());
    pose->transform().SetLocalPosition({0, feetY, 0});
    f.figure = NewObject("Figure", &pose->transform());
    Layer(f.figure, "Body", WorldSprite("ninja/runner_run_1.svg"), kPlayerOrder,
          {0, kFigureCentreY, 0});
    SpriteRenderer* face =
        Layer(f.figure, "CustomSprite", WorldSprite("common/default_face.svg", 0.5f),
              kPlayerOrder + 1, kFaceOffset);
    face->transform().SetLocalScale({kFaceScale, kFaceScale, 1});
    f.face = &face->gameObject();
    Layer(f.figure, "HeadFrame", WorldSprite("ninja/runner_head_frame.svg"), kPlayerOrder + 2,
          {0, kFigureCentreY, 0});
    Layer(f.figure, "Headband", WorldSprite("ninja/runner_headband.svg"), kPlayerOrder + 3,
          {0, kFigureCentreY, 0});
    // The sword's sweep: a pale crescent of sparkles ahead of the blade.
    GameObject* arc = NewObject("SlashArc", &f.figure->transform());
    arc->transform().SetLocalPosition({0.55f, 0.75f, 0});
    for (int i = 0; i < 3; ++i) {
        SpriteRenderer* s = Layer(
            arc, "Spark", WorldSprite("common/sparkle.svg"), kPlayerOrder + 4,
            {0.45f + 0.25f * static_cast<float>(i), 0.35f - 0.35f * static_cast<float>(i), 0});
        s->transform().SetLocalScale({0.45f, 0.45f, 1});
    }
    arc->SetActive(false);
    return f;
}

void FaceSupply(GameObject* parent, GameObject* face) {
    GameObject* o = NewObject("CustomSpriteController", parent ? &parent->transform() : nullptr);
    auto* csc = o->AddComponent<characters::InGameCustomSpriteController>();
    csc->CustomSprite = face;
    csc->AutoLoadSprite = true;
}

// An enemy or a teammate: the picture with its spark and a trigger, on the "Enemy" layer. An
// enemy is solid to the ninja (running into it kills); a teammate stands on feet that touch
// only the ground, so the ninja meets nothing but its trigger.
GameObject* BuildObstacle(const char* name, bool attackable) {
    GameObject* root = NewObject(name);
    root->tag = "Enemy";
    root->layer = EnemyLayer();
    auto* rb = root->AddComponent<Rigidbody2D>();
    rb->mass = 60;  // the ninja does not shove it along
    rb->gravityScale = 2;
    rb->constraints = RigidbodyConstraints2D::FreezeRotation;
    GameObject* solidObj = root;
    if (!attackable) {
        // A teammate is a young one, small enough to hop over.
        root->transform().SetLocalScale({kTeammateScale, kTeammateScale, 1});
        solidObj = NewObject("Feet", &root->transform());
        solidObj->layer = FeetLayer();
    }
    auto* solid = solidObj->AddComponent<BoxCollider2D>();
    solid->size = {0.7f, 1.25f};
    solid->offset = {0, 0.63f};
    solid->friction = 0.8f;
    auto* trigger = root->AddComponent<BoxCollider2D>();
    trigger->isTrigger = true;
    trigger->size = {0.95f, 1.4f};
    trigger->offset = {0, 0.7f};
    Layer(root, "Body", WorldSprite(attackable ? "ninja/enemy.svg" : "ninja/teammate.svg"),
          kObstacleOrder, {0, kFigureCentreY, 0});
    GameObject* spark = NewObject("Spark", &root->transform());
    spark->transform().SetLocalPosition({0, 1.0f, 0});
    Layer(spark, "Star", WorldSprite("common/star.svg"), kObstacleOrder + 2)
        ->transform()
        .SetLocalScale({0.7f, 0.7f, 1});
    spark->SetActive(false);
    if (!attackable) {
        // A teammate wears a white flag on its back: never slash it.
        SpriteRenderer* mark = Layer(root, "FriendMark", WorldSprite("ui/icon_yes.svg", 0.5f),
                                     kObstacleOrder + 1, {-0.05f, 1.95f, 0});
        mark->transform().SetLocalScale({0.32f, 0.32f, 1});
    }
    auto* anim = root->AddComponent<Animator>();
    anim->controller = attackable ? Anims().enemy : Anims().teammate;
    auto* oc = root->AddComponent<ObstacleController>();
    oc->isAttackable = attackable;
    return root;
}

GameObject* BuildEnemy() {
    return BuildObstacle(kEnemyTemplate, true);
}

GameObject* BuildTeammate() {
    return BuildObstacle(kTeammateTemplate, false);
}

GameObject* BuildCoin() {
    GameObject* root = NewObject(kCoinTemplate);
    auto* hit = root->AddComponent<CircleCollider2D>();
    hit->isTrigger = true;
    hit->radius = 0.45f;
    GameObject* picture = NewObject("Picture", &root->transform());
    auto* sr = picture->AddComponent<SpriteRenderer>();
    sr->sprite = WorldSprite("ninja/coin.svg");
    sr->sortingOrder = kCoinOrder;
    picture->transform().SetLocalScale({0.9f, 0.9f, 1});
    picture->AddComponent<Animator>()->controller = Anims().coin;
    // "+2" over the coin: what it is worth.
    GameObject* label = NewObject("Bonus", &root->transform());
    label->transform().SetLocalPosition({0, 0.75f, 0});
    auto* text = label->AddComponent<TextMesh>();
    text->text = "+2s";
    text->characterSize = 0.36f;
    text->color = colors::ink;
    text->sortingOrder = kCoinOrder + 1;
    root->AddComponent<DestroyObject>()->destroyTime = kCoinLifetime;
    root->AddComponent<CoinController>();
    return root;
}

// The ninja: a body under gravity with its picture, the ground test at its feet and the face
// supply for its face.
GameObject* BuildPlayer() {
    GameObject* root = NewObject(kPlayerTemplate);
    root->tag = "Player";
    auto* rb = root->AddComponent<Rigidbody2D>();
    rb->gravityScale = kPlayerGravityScale;
    rb->mass = 1;
    rb->constraints = RigidbodyConstraints2D::FreezeRotation;
    auto* box = root->AddComponent<BoxCollider2D>();
    box->size = kPlayerBox;
    box->friction = 0;  // slides down a wall it runs into instead of sticking to it
    GameObject* feet = NewObject("groundedPos", &root->transform());
    feet->transform().SetLocalPosition({0, -kPlayerBox.y / 2 - 0.05f, 0});
    // The origin is at mid-body, where the slash ray starts: the picture stands on the feet.
    Figure figure = BuildNinjaFigure(root, -kPlayerBox.y / 2);
    FaceSupply(root, figure.face);
    root->AddComponent<Animator>()->controller = Anims().ninja;
    auto* pc = root->AddComponent<PlayerController>();
    pc->groundLayer = 1 << GroundLayer();
    pc->groundedPos = feet;
    return root;
}

// ---- Shared scene pieces ------------------------------------------------------------------

Camera* BuildCamera(Vec3 pos) {
    GameObject* camObj = NewObject("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform().SetPosition(pos);
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = kViewHalfHeight;
    cam->backgroundColor = colors::sky;
    return cam;
}

// A layer of tiles of `asset` at depth `z`, tiles copying themselves as the camera runs on.
GameObject* TiledLayer(const std::string& name, const std::string& asset, float centreY, float z,
                       int order, float scale) {
    GameObject* layer = NewObject(name);
    layer->transform().SetPosition({0, 0, z});
    SpriteRenderer* tile =
        Layer(layer, name + "Tile", BackdropSprite(asset), order, {0, centreY, 0}, "Background");
    tile->transform().SetLocalScale({scale, scale, 1});
    auto* t = tile->gameObject().AddComponent<Tiling>();
    t->offsetX = 2;
    return layer;
}

struct Backdrop {
    std::vector<Ref<GameObject>> layers;  // moved by the manager
    GameObject* clouds = nullptr;         // moved by its own Parallaxing
};

// The sky (it travels with the camera), far mountains, clouds and near trees.
Backdrop BuildBackdrop(Camera* cam) {
    Backdrop b;
    SpriteRenderer* sky = Layer(&cam->gameObject(), "Sky", BackdropSprite("ninja/sky.svg"),
                                kSkyOrder, {0, 0, 20}, "Background");
    const float skyScale = 2 * kViewHalfHeight / 19.2f;
    sky->transform().SetLocalScale({skyScale * 1.05f, skyScale * 1.05f, 1});
    // Below the trees the gaps between blocks look down into a misty chasm.
    SpriteRenderer* chasm = Layer(&cam->gameObject(), "Chasm",
                                  WithPivot(BackdropSprite("ninja/chasm.svg"), {0.5f, 1.0f}),
                                  kChasmOrder, {0, -1.1f - kCameraY, 19}, "Background");
    chasm->transform().SetLocalScale({1.0f, 1.0f, 1});
    b.layers.push_back(TiledLayer("Mountains", "ninja/mountains_far.svg", -1.0f + 3.5f * 1.2f,
                                  kMountainsZ, kMountainOrder, 1.2f));
    b.layers.push_back(
        TiledLayer("Trees", "ninja/trees_near.svg", -1.0f + 2.5f, kTreesZ, kTreesOrder, 1.0f));
    b.clouds = NewObject("Clouds");
    b.clouds->transform().SetPosition({0, 0, kCloudsZ});
    const struct {
        const char* asset;
        Vec2 pos;
        float scale;
    } spots[] = {{"common/cloud_1.svg", {-2.2f, 7.8f}, 1.0f},
                 {"common/cloud_2.svg", {2.6f, 6.3f}, 0.8f},
                 {"common/cloud_1.svg", {7.5f, 8.6f}, 0.7f},
                 {"common/cloud_2.svg", {12.0f, 7.0f}, 0.9f}};
    GameObject* group = NewObject("CloudTile", &b.clouds->transform());
    for (const auto& s : spots) {
        SpriteRenderer* sr = Layer(group, "Cloud", WorldSprite(s.asset), kCloudOrder,
                                   {s.pos.x, s.pos.y, 0}, "Background");
        sr->transform().SetLocalScale({s.scale, s.scale, 1});
    }
    return b;
}

// The platform blocks, each one sprite with its collider, laid out from the ninja's start.
// The platform blocks, each one sprite with its collider. The first two lie ahead of the
// ninja's start (the first under its feet); the others wait far behind, out of view, and are
// the first to move to the front, so obstacles come from the first seconds on.
std::vector<Ref<GameObject>> BuildBlocks(GameObject* platformer) {
    std::vector<Ref<GameObject>> blocks;
    float left = -4;
    int i = 0;
    for (float w : kBlockWidths) {
        GameObject* block = NewObject("Block", &platformer->transform());
        block->layer = GroundLayer();
        if (i == 2) left = -60 - 20 * static_cast<float>(std::size(kBlockWidths));
        const float x = left + w / 2;
        block->transform().SetLocalPosition({x, i == 0 ? -kPlayerBox.y / 2 - 0.1f : 0.0f, 0});
        const std::string asset = "ninja/platform_" + std::to_string(static_cast<int>(w)) + ".svg";
        auto* sr = block->AddComponent<SpriteRenderer>();
        // At its own size: the generator reads the block's width from its sprite, and the world
        // must not depend on the screen.
        sr->sprite = WithPivot(WorldSprite(asset), {0.5f, 1.0f});
        sr->sortingOrder = kBlockOrder;
        auto* box = block->AddComponent<BoxCollider2D>();
        box->size = {w - 0.08f, 6.0f};
        box->offset = {0, -3.0f};
        box->friction = 0;
        blocks.push_back(block);
        left += w + 2.0f;
        ++i;
    }
    return blocks;
}

SoundManagerNinja* BuildSounds(float musicVolume) {
    GameObject* o = NewObject("SoundManagerNinja");
    auto* effects = o->AddComponent<AudioSource>();
    effects->playOnAwake = false;
    effects->volume = 0.8f;
    auto* music = o->AddComponent<AudioSource>();
    music->playOnAwake = false;
    music->loop = true;
    music->volume = musicVolume;
    auto* s = o->AddComponent<SoundManagerNinja>();
    s->effects = effects;
    s->music = music;
    s->background = AudioClip::Load("sounds/ninja/run_loop.mus");
    s->gameOver = AudioClip::Load("sounds/gameover.mus");
    s->coin = AudioClip::Load("sounds/coin.sfx");
    s->jump = AudioClip::Load("sounds/jump.sfx");
    s->slash = AudioClip::Load("sounds/ninja/slash.sfx");
    s->hit = AudioClip::Load("sounds/hit.sfx");
    s->enemyHit = AudioClip::Load("sounds/ninja/enemy_hit.sfx");
    return s;
}

// The mute button at the bottom right (anchored by `anchor`, offset `pos`).
void MuteButton(GameObject* canvas, SoundManagerNinja* sounds, Vec2 anchor, Vec2 pos) {
    Button* mute = ui::IconButton(canvas, "OnClickVolume", "ui/icon_sound_on.svg", {}, 140);
    ui::Anchor(&mute->gameObject(), anchor, pos);
    auto* am = mute->gameObject().AddComponent<shell::AudioManagerNinja>();
    am->on = Sprite::Load("ui/icon_sound_on.svg", 100, 0, 1.5f);
    am->off = Sprite::Load("ui/icon_sound_off.svg", 100, 0, 1.5f);
    am->ButtonImage = mute->gameObject().GetComponent<Image>();
    am->soundManager = sounds;
    Bind(mute, am, &shell::AudioManagerNinja::OnClickVolume);
}

// ---- Title menu ---------------------------------------------------------------------------

void BuildTitle() {
    Camera* cam = BuildCamera({0, kCameraY, -10});
    BuildBackdrop(cam);
    GameObject* ground = NewObject("Ground");
    const float widths[] = {6, 4};
    const float xs[] = {-1.6f, 4.2f};
    for (int i = 0; i < 2; ++i) {
        SpriteRenderer* sr =
            Layer(ground, "Block",
                  WithPivot(WorldSprite("ninja/platform_" +
                                        std::to_string(static_cast<int>(widths[i])) + ".svg"),
                            {0.5f, 1.0f}),
                  kBlockOrder, {xs[i], -0.2f - 0.4f * static_cast<float>(i), 0});
        (void)sr;
    }

    // The ninja running in place, an enemy to slash and a teammate to spare; a screen narrower
    // than 9:16 draws them closer together, so the teammate's label stays on screen.
    const float aspect = static_cast<float>(std::max(Screen::width(), 1)) /
                         static_cast<float>(std::max(Screen::height(), 1));
    const float spread = std::min(1.0f, aspect * 16.0f / 9.0f);
    GameObject* hero = NewObject("Hero");
    hero->transform().SetPosition({-2.0f * spread, -0.2f, 0});
    hero->transform().SetLocalScale({1.5f, 1.5f, 1});
    Figure figure = BuildNinjaFigure(hero, 0);
    hero->AddComponent<Animator>()->controller = Anims().ninja;
    FaceSupply(nullptr, figure.face);
    const struct {
        const char* asset;
        const char* label;
        float x;
        Color color;
    } cast[] = {{"ninja/enemy.svg", "Slash!", 0.6f, Color::Hex(0xFF8A8E)},
                {"ninja/teammate.svg", "Spare!", 2.6f, Color::Hex(0x9BEBA5)}};
    for (const auto& c : cast) {
        GameObject* o = NewObject("Cast");
        o->transform().SetPosition({c.x * spread, -0.2f, 0});
        o->transform().SetEulerAngles({0, 180, 0});
        Layer(o, "Body", WorldSprite(c.asset), kObstacleOrder, {0, kFigureCentreY, 0});
        // What to do with it, over its head.
        GameObject* tag = NewObject("CastLabel");
        tag->transform().SetPosition({c.x * spread + 0.05f, 1.95f, 0});
        SpriteRenderer* pill =
            Layer(tag, "Pill", WorldSprite("ui/score_pill.svg"), kObstacleOrder + 4);
        pill->transform().SetLocalScale({0.5f, 0.5f, 1});
        auto* text = tag->AddComponent<TextMesh>();
        text->text = c.label;
        text->characterSize = 0.34f;
        text->color = c.color;
        text->sortingOrder = kObstacleOrder + 5;
    }

    SoundManagerNinja* sounds = BuildSounds(0.5f);
    sounds->playOnStart = true;

    shell::InGameTitleController* title = ui::NavigationHub(kGameId, "HomeScene");

    GameObject* canvas = ui::Canvas("Canvas", 0);
    ui::TitleBanner(canvas, "Ninja Run", 92, 230);

    const ui::LabelledPill pill = ui::TextPill(canvas, "BestScore", {0.5f, 1}, {0, -420},
                                               {560, 120}, "HighScoreText", "", 56, {500, 90});
    Text* best = pill.text;
    auto* scores = NewObject("ScoreManager")->AddComponent<shell::ScoreManager>();
    scores->GameId = kGameId;
    scores->HighScoreText = best;
    // The keeper shows nothing before a first best: the pill says so instead.
    if (PlayerPrefs::GetInt(shell::ScoreManager::Key(kGameId), 0) <= 0)
        ui::Label(&pill.pill->gameObject(), "NoBestYet", "No best score yet", 48, {0, 0}, {500, 90},
                  colors::white);

    // Below the grass, clear of the cast's feet.
    ui::PlayButton(canvas, title, {0, 468});
    ui::HintPill(canvas, "Left: jump (twice in the air)  Right: slash", 38, {0.5f, 0}, {0, 300},
                 {900, 110}, {860, 80});
    ui::HomeButton(canvas, title, {130, 130});

    MuteButton(canvas, sounds, {1, 0}, {-130, 130});
}

// ---- Game -----------------------------------------------------------------------------------

struct Hud {
    UIManager* ui = nullptr;
    Text* countdown = nullptr;
};

Hud BuildHud(SoundManagerNinja* sounds, shell::InGameTitleController* nav, Text* resultScore,
             Text* resultBest) {
    Hud h;
    GameObject* canvas = ui::Canvas("Canvas", 20);
    auto* um = canvas->AddComponent<UIManager>();
    h.ui = um;

    // The header: the clock on the left, the score and the best on the right.
    GameObject* header = ui::Group(canvas, "header", {}, {1080, 260});
    ui::Anchor(header, {0.5f, 1}, {0, -130});
    const ui::CounterLayout counter{{-100, 0}, {86, 86}, {40, 2}, {200, 100}};
    h.countdown = ui::Counter(header, "ClockPill", {0, 0.5f}, {220, 0}, {330, 120}, "ClockIcon",
                              ui::kClockIcon, "Countdown", "60", counter)
                      .text;
    const ui::LabelledPill scorePill =
        ui::Counter(header, "scorePanel", {1, 0.5f}, {-220, 0}, {330, 120}, "StarIcon",
                    ui::kStarIcon, "score", "0", counter);
    Text* score = scorePill.text;
    auto* scoreAnim = score->gameObject().AddComponent<Animator>();
    scoreAnim->controller = Anims().newScore;
    // The best on a small pill of its own under the score: dark text on the sky was hard to read.
    Image* bestPill = ui::Pill(header, "BestPill", {1, 0.5f}, {-220, -105}, {250, 72});
    ui::Label(&bestPill->gameObject(), "BestCaption", "Best", 36, {-50, 0}, {110, 60},
              colors::white);
    Text* best =
        ui::Label(&bestPill->gameObject(), "bestScore", "0", 44, {55, 1}, {110, 60}, colors::white);

    Text* title = ui::Label(canvas, "title", "Ninja Run", 96, {}, {800, 130}, colors::white);
    ui::Anchor(&title->gameObject(), {0.5f, 1}, {0, -420});
    Image* tap = ui::TextPill(canvas, "tapToStart", {0.5f, 0.5f}, {0, 200}, {700, 110}, "TapText",
                              "Tap to start", 56, {660, 90})
                     .pill;

    // The tutorial: the two halves of the screen and what they do.
    GameObject* tutorial = ui::Group(canvas, "tutorial", {}, {1080, 1920});
    ui::Anchor(tutorial, {0.5f, 0.5f}, {0, 0});
    ui::TextPill(tutorial, "JumpHint", {0.25f, 0.5f}, {0, 380}, {460, 200}, "JumpText",
                 "Tap here\nto jump", 52, {420, 180});
    ui::TextPill(tutorial, "SlashHint", {0.75f, 0.5f}, {0, 380}, {460, 200}, "SlashText",
                 "Tap here\nto slash", 52, {420, 180});
    ui::Picture(tutorial, "Divider", "ui/hint_arrow.svg", {0, 380}, {90, 90});
    tutorial->AddComponent<Animator>()->controller = Anims().hint;

    Text* timeUp =
        ui::Label(canvas, "timeUpText", "Time's up!", 120, {}, {900, 160}, colors::yellow);
    ui::Anchor(&timeUp->gameObject(), {0.5f, 0.5f}, {0, 640});

    // The game-over screen's buttons, over the results panel.
    Button* restart =
        ui::TextButton(canvas, "restartBtn", "Again", {}, {520, 160}, ui::ButtonStyle::Primary, 72);
    ui::Anchor(&restart->gameObject(), {0.5f, 0}, {0, 380});
    Bind(restart, um, &UIManager::OnClickRestart);
    GameObject* menu = ui::Group(canvas, "menuButtons", {}, {1080, 220});
    ui::Anchor(menu, {0.5f, 0}, {0, 170});
    Button* back = ui::IconButton(menu, "onClickBack", "ui/icon_back.svg", {-110, 0}, 150);
    Bind(back, nav, &shell::InGameTitleController::onClickBack);
    Button* home = ui::IconButton(menu, "onClickHome", "ui/icon_home.svg", {110, 0}, 150);
    Bind(home, nav, &shell::InGameTitleController::onClickHome);

    GameObject* newBest = ui::BestNotice(canvas, "New\nbest!", {380, 690}, 260, colors::white);

    MuteButton(canvas, sounds, {1, 0}, {-120, 120});

    um->header = header;
    um->title = &title->gameObject();
    um->score = score;
    um->scorePanel = &scorePill.pill->gameObject();
    um->bestScore = best;
    um->newBestScore = newBest;
    um->tapToStart = &tap->gameObject();
    um->restartBtn = &restart->gameObject();
    um->menuButtons = menu;
    um->tutorial = tutorial;
    um->timeUpText = timeUp;
    um->scoreAnimator = scoreAnim;
    um->resultScore = resultScore;
    um->resultBest = resultBest;
    return h;
}

struct Results {
    GameObject* gameOver = nullptr;
    Text* score = nullptr;
    Text* best = nullptr;
    GifPreviewPlayer* preview = nullptr;
    GameObject* generating = nullptr;
    GameObject* share = nullptr;
};

// The game-over panel: the GIF of the run with its share button, the score and the best.
Results BuildResults() {
    Results r;
    const ui::ResultsFrame frame = ui::ResultsPanel({0, 120});
    r.gameOver = frame.gameOver;
    GameObject* p = frame.panel;
    ui::Label(p, "ResultTitle", "Game over", 76, {0, 375}, {700, 100}, colors::ink);
    const ui::ScoreColumn figures = ui::ResultFigures(p, {215, 110}, "ScoreCaption", "Score",
                                                      "ResultScore", "0", "ResultBest", 40);
    r.best = figures.best;

    const ui::SharePieces share = ui::ShareWithPreview(p, {215, -170}, 170, {-185, 0});
    r.score = figures.score;
    r.preview = share.gif->_capturePreview.get();
    r.generating = share.gif->GeneratingPreviewMsg.get();
    r.share = &share.button->gameObject();
    return r;
}

void BuildGame() {
    // Teammates' feet stand on the ground and let the ninja through.
    Physics2D::IgnoreLayerCollision(FeetLayer(), 0, true);
    Physics2D::IgnoreLayerCollision(FeetLayer(), EnemyLayer(), true);
    Camera* cam = BuildCamera({kCameraLead, kCameraY, -10});
    auto* cc = cam->gameObject().AddComponent<CameraController>();
    cc->offset = {kCameraLead, 0, 0};
    Backdrop backdrop = BuildBackdrop(cam);
    auto* clouds = backdrop.clouds->AddComponent<Parallaxing>();
    clouds->backgrounds = {backdrop.clouds};
    clouds->smoothing = kSmoothing;

    // Falling off the platforms ends the run: the plane goes along under the camera.
    GameObject* death = NewObject("DeathPlane", &cam->gameObject().transform());
    death->tag = "DeathPlane";
    death->transform().SetLocalPosition({0, kDeathPlaneY - kCameraY - 0.5f, 10});
    death->AddComponent<BoxCollider2D>()->size = {40, 1};

    SoundManagerNinja* sounds = BuildSounds(0.45f);

    GameObject* list = NewObject("CharacterListNinja");
    list->AddComponent<CharacterListNinja>()->characters = {kPlayerTemplate};

    GameObject* platformer = NewObject("platformer");
    auto* gen = platformer->AddComponent<PlatformGenerate>();
    gen->Blocks = BuildBlocks(platformer);
    gen->Obstacles = {kEnemyTemplate, kEnemyTemplate, kTeammateTemplate};
    gen->coin = kCoinTemplate;

    shell::InGameTitleController* nav = ui::NavigationHub(kGameId, kTitleScene);

    Results results = BuildResults();
    Hud hud = BuildHud(sounds, nav, results.score, results.best);

    NewObject("ScoreManagerNinja")->AddComponent<ScoreManagerNinja>();

    GameObject* gmObj = NewObject("GameManagerNinjaRun");
    auto* rec = gmObj->AddComponent<GifRecorder>();
    rec->framesPerSecond = 15;
    rec->captureWidth = 270;
    rec->maxFramesKept = 150;
    rec->playbackFramesPerSecond = 15;
    rec->loop = true;
    auto* gm = gmObj->AddComponent<GameManagerNinjaRun>();
    gm->platformer = platformer;
    gm->capturePreview = results.preview;
    gm->GeneratingPreviewMsg = results.generating;
    gm->GameOverObject = results.gameOver;
    gm->ShareButton = results.share;
    gm->backgrounds = backdrop.layers;
    gm->smoothing = kSmoothing;

    auto* timer = hud.countdown->gameObject().AddComponent<Timer>();
    timer->gm = gm;
    gm->timer = timer;
}

}  // namespace

int EnemyLayer() {
    return NamedLayer("Enemy", 8);
}

int GroundLayer() {
    return NamedLayer("Ground", 9);
}

int FeetLayer() {
    return NamedLayer("ObstacleFeet", 10);
}

void RegisterScenes(Engine& engine) {
    EnemyLayer();
    GroundLayer();
    engine.RegisterTemplate(kPlayerTemplate, BuildPlayer);
    engine.RegisterTemplate(kEnemyTemplate, BuildEnemy);
    engine.RegisterTemplate(kTeammateTemplate, BuildTeammate);
    engine.RegisterTemplate(kCoinTemplate, BuildCoin);
    engine.RegisterScene(kTitleScene, BuildTitle);
    engine.RegisterScene(kGameScene, BuildGame);
}

}  // namespace ninja
