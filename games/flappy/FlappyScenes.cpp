#include "games/flappy/FlappyScenes.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "characters/InGameCustomSpriteController.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "games/flappy/CameraAspectFlappy.h"
#include "games/flappy/FireFlappy.h"
#include "games/flappy/GameManagerFlappy.h"
#include "games/flappy/ObjectMoveFlappy.h"
#include "games/flappy/OpenLevelFlappy.h"
#include "games/flappy/PlayerScriptFlappy.h"
#include "games/flappy/ScrollLayerFlappy.h"
#include "games/flappy/SetScoreFlappy.h"
#include "shell/AudioController.h"
#include "shell/AudioControllerFlappy.h"
#include "shell/GameOverKit.h"
#include "shell/GifShare.h"
#include "shell/InGameTitleController.h"
#include "shell/ScoreManager.h"
#include "shell/TitleKit.h"
#include "shell/UiKit.h"

using namespace engine;
namespace ui = shell::ui;
namespace colors = shell::ui::colors;

namespace flappy {
namespace {

using ClipPtr = std::shared_ptr<const AnimationClip>;
using ControllerPtr = std::shared_ptr<const AnimatorController>;

// The landscape canvas reference: 16 x 10 world units at 120 px each.
constexpr Vec2 kCanvasReference{1920, 1200};
// The view: 16 x 10 world units.
constexpr float kHalfWidth = 8.0f;
constexpr float kHalfHeight = 5.0f;
// The ground strip is 1.4 units tall at the bottom of the view; its grass line is the floor.
constexpr float kGroundHeight = 1.4f;
constexpr float kFloorY = -kHalfHeight + kGroundHeight - 0.05f;

// Sorting orders. Backdrop layers are on "Background", the ground and the mute button on
// "Foreground" (the pipes go down behind the ground), everything else on "Default".
constexpr int kSkyOrder = -100, kCloudOrder = -95, kHillsOrder = -90, kTreesOrder = -80;
constexpr int kPipeOrder = 0, kPipeCapOrder = 1;
constexpr int kBurnerOrder = 10, kBodyOrder = 11, kFaceOrder = 12, kHeadFrameOrder = 13,
              kCapOrder = 14, kDizzyOrder = 15;

// The flyer frame (160 x 160 px, pivot at its centre): face box centre (92, 52) and side 80,
// nozzles at (-0.5, -0.6) and (-0.34, -0.6) units.
constexpr Vec3 kFaceOffset{0.12f, 0.28f, 0};
constexpr float kFaceScale = 0.8f / 5.0f;  // a 500 px face at 100 px/unit into an 80 px box
constexpr Vec3 kNozzle1{-0.5f, -0.6f, 0};
constexpr Vec3 kNozzle2{-0.34f, -0.6f, 0};

// Parallax speeds in world units per second; the ground moves with the pipes (0.05 a step).
constexpr float kGroundSpeed = 2.5f, kTreesSpeed = 1.2f, kHillsSpeed = 0.5f, kCloudSpeed = 0.3f;

SpritePtr WorldSprite(const std::string& asset, float svgScale = 1.5f) {
    return Sprite::Load(asset, 100, 0, svgScale);
}

// A backdrop picture rasterised at the game screen's own pixel size. Headless, the software
// renderer then samples it texel for texel (point sampling, a third of the bilinear cost for
// these screen-filling layers); in a window the GPU filters it as usual.
SpritePtr BackdropSprite(const std::string& asset) {
    const float pixelsPerUnit = static_cast<float>(std::max(Screen::height(), 1)) / (2 * 5.0f);
    const float svgScale = std::clamp(pixelsPerUnit / 100.0f, 0.25f, 2.0f);
    SpritePtr s = Sprite::Load(asset, 100, 0, svgScale);
    if (s && s->texture && Application::isHeadless()) s->texture->filter = Texture::Filter::Point;
    return s;
}

// The same picture with its pivot moved (0..1 of its rect), for pieces placed by an edge.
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

// ---- Animations -------------------------------------------------------------------------

struct Animations {
    ControllerPtr flyer;   // the figure: hovering, then dizzy after a crash (flag "GameOver")
    ControllerPtr hover;   // the title menu's flyer: hovering only
    ControllerPtr burner;  // a flame's flicker
    ControllerPtr hint;    // the in-game hint: shown for the first seconds
};

ControllerPtr SingleState(const std::string& state, ClipPtr clip) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState(state, std::move(clip));
    return c;
}

Animations MakeAnimations() {
    Animations a;
    auto hover = std::make_shared<AnimationClip>("Hover", 0.8f, true);
    hover->Position(0, {0, 0, 0}, "Figure")
        .Position(0.4f, {0, 0.06f, 0}, "Figure")
        .Position(0.8f, {0, 0, 0}, "Figure");
    hover->Scale(0, {1, 1, 1}, "Figure/FlyerCap")
        .Scale(0.4f, {1.02f, 1.04f, 1}, "Figure/FlyerCap")
        .Scale(0.8f, {1, 1, 1}, "Figure/FlyerCap");
    hover->Active(0, false, "Figure/Dizzy");
    auto dizzy = std::make_shared<AnimationClip>("Dizzy", 1.0f, true);
    dizzy->Active(0, true, "Figure/Dizzy");
    dizzy->Rotation(0, {0, 0, 0}, "Figure/Dizzy")
        .Rotation(0.5f, {0, 0, 180}, "Figure/Dizzy")
        .Rotation(1.0f, {0, 0, 360}, "Figure/Dizzy");
    dizzy->Rotation(0, {0, 0, 0}, "Figure")
        .Rotation(0.25f, {0, 0, 10}, "Figure")
        .Rotation(0.75f, {0, 0, -10}, "Figure")
        .Rotation(1.0f, {0, 0, 0}, "Figure");
    dizzy->Color(0, Color::Hex(0xC5CBD6), "Figure/CustomSprite");
    auto flyer = std::make_shared<AnimatorController>();
    flyer->AddParameter("GameOver", AnimatorController::ParamType::Bool);
    flyer->AddState("Fly", hover);
    flyer->AddState("Crashed", dizzy);
    flyer->AddAnyStateTransition("Crashed").If("GameOver");
    a.flyer = flyer;
    a.hover = SingleState("Fly", hover);

    std::vector<std::any> flames;
    for (int i = 1; i <= 3; ++i)
        flames.emplace_back(
            WithPivot(WorldSprite("flappy/burner_" + std::to_string(i) + ".svg"), {0.5f, 0.96f}));
    auto flicker = std::make_shared<AnimationClip>("Flicker", 0.25f, true);
    flicker->SpriteFrames(flames, 12);
    flicker->Scale(0, {1, 1, 1}).Scale(0.125f, {1.08f, 1.15f, 1}).Scale(0.25f, {1, 1, 1});
    a.burner = SingleState("Burn", flicker);


    auto hint = std::make_shared<AnimationClip>("Hint", 3.0f, false);
    hint->Active(0, true, "Hint").Active(3.0f, false, "Hint");
    hint->Scale(0, {1, 1, 1}, "Hint")
        .Scale(0.5f, {1.06f, 1.06f, 1}, "Hint")
        .Scale(1.0f, {1, 1, 1}, "Hint")
        .Scale(1.5f, {1.06f, 1.06f, 1}, "Hint")
        .Scale(2.0f, {1, 1, 1}, "Hint");
    a.hint = SingleState("Show", hint);
    return a;
}

const Animations& Anims() {
    static const Animations a = MakeAnimations();
    return a;
}

// ---- The obstacle template ----------------------------------------------------------------

// One pipe: a cap at the gap and body tiles running away from it (down for the lower pipe, up
// for the upper one), with one trigger box over the whole length.
GameObject* BuildPipe(GameObject* root, const std::string& name, float gapEdge, bool upper,
                      int tiles) {
    const float dir = upper ? 1.0f : -1.0f;
    GameObject* pipe = NewObject(name, &root->transform());
    pipe->tag = "Finish";
    pipe->transform().SetLocalPosition({0, gapEdge, 0});
    const float capHeight = 0.7f;
    Layer(pipe, "Cap",
          WorldSprite(upper ? "flappy/pipe_cap_top.svg" : "flappy/pipe_cap_bottom.svg"),
          kPipeCapOrder, {0, dir * capHeight / 2, 0});
    SpritePtr body = WorldSprite("flappy/pipe_body.svg");
    for (int i = 0; i < tiles; ++i)
        Layer(pipe, "Body", body, kPipeOrder,
              {0, dir * (capHeight + 0.5f + static_cast<float>(i)), 0});
    const float length = capHeight + static_cast<float>(tiles);
    auto* box = pipe->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->size = {1.8f, length};
    box->offset = {0, dir * length / 2};
    return pipe;
}

GameObject* BuildObstacle() {
    GameObject* root = NewObject(kObstacleTemplate);
    auto* rb = root->AddComponent<Rigidbody2D>();
    rb->bodyType = RigidbodyType2D::Kinematic;
    root->AddComponent<ObjectMoveFlappy>();
    // Gap centres lie in [-2, 2.1]: seven tiles reach past the ground and the top of the view.
    BuildPipe(root, "PipeBottom", -kGapHeight / 2, false, 7);
    BuildPipe(root, "PipeTop", kGapHeight / 2, true, 7);
    GameObject* scoreObj = NewObject("ScoreTrigger", &root->transform());
    scoreObj->tag = "Score";
    auto* score = scoreObj->AddComponent<BoxCollider2D>();
    score->isTrigger = true;
    score->size = {0.4f, kGapHeight};
    return root;
}

// ---- Shared scene pieces ------------------------------------------------------------------

Camera* BuildCamera() {
    GameObject* camObj = NewObject("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform().SetPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = kHalfHeight;
    cam->aspect = CameraAspectFlappy::kAspect;
    cam->backgroundColor = colors::sky;
    return cam;
}

// A strip of two tiles of `asset`, bottom at `bottom`, scrolling at `speed`.
void ScrollStrip(const std::string& name, const std::string& asset, float bottom, float height,
                 float speed, int order, const std::string& layer) {
    GameObject* strip = NewObject(name);
    auto* scroll = strip->AddComponent<ScrollLayerFlappy>();
    scroll->speed = speed;
    scroll->tileWidth = 2 * kHalfWidth;
    SpritePtr tile = BackdropSprite(asset);
    for (int i = 0; i < 2; ++i)
        Layer(strip, name + "Tile", tile, order,
              {static_cast<float>(i) * 2 * kHalfWidth, bottom + height / 2, 0}, layer);
}

// The sky with its parallax layers, the ground and, with `solid`, the ground and ceiling
// colliders of the game.
void BuildBackdrop(bool solid) {
    Layer(nullptr, "Sky", BackdropSprite("flappy/sky.svg"), kSkyOrder, {}, "Background");

    GameObject* clouds = NewObject("Clouds");
    auto* drift = clouds->AddComponent<ScrollLayerFlappy>();
    drift->speed = kCloudSpeed;
    drift->tileWidth = 2 * kHalfWidth;
    const struct {
        const char* asset;
        Vec2 pos;
        float scale;
    } cloudSpots[] = {{"common/cloud_1.svg", {-5.0f, 3.4f}, 0.9f},
                      {"common/cloud_2.svg", {0.6f, 2.5f}, 0.8f},
                      {"common/cloud_1.svg", {5.2f, 3.7f}, 0.7f}};
    for (int t = 0; t < 2; ++t) {
        GameObject* group = NewObject("CloudTile", &clouds->transform());
        group->transform().SetLocalPosition({static_cast<float>(t) * 2 * kHalfWidth, 0, 0});
        for (const auto& c : cloudSpots) {
            SpriteRenderer* sr = Layer(group, "Cloud", WorldSprite(c.asset, 1.0f), kCloudOrder,
                                       {c.pos.x + t * 1.3f, c.pos.y - t * 0.4f, 0}, "Background");
            sr->transform().SetLocalScale({c.scale, c.scale, 1});
        }
    }

    ScrollStrip("HillsFar", "flappy/hills_far.svg", -kHalfHeight + 1.0f, 4.0f, kHillsSpeed,
                kHillsOrder, "Background");
    ScrollStrip("TreesMid", "flappy/trees_mid.svg", -kHalfHeight + 1.1f, 3.0f, kTreesSpeed,
                kTreesOrder, "Background");
    ScrollStrip("Ground", "flappy/ground.svg", -kHalfHeight, kGroundHeight, kGroundSpeed, 0,
                "Foreground");
    if (!solid) return;

    // Touching the ground crashes; the solid floor under its trigger catches the fallen flyer.
    GameObject* ground = NewObject("GroundTrigger");
    ground->tag = "Finish";
    ground->transform().SetPosition({0, -kHalfHeight + kGroundHeight / 2, 0});
    auto* groundBox = ground->AddComponent<BoxCollider2D>();
    groundBox->isTrigger = true;
    groundBox->size = {2 * kHalfWidth + 4, kGroundHeight + 0.2f};
    GameObject* floor = NewObject("Floor");
    floor->transform().SetPosition({0, kFloorY - 0.5f, 0});
    floor->AddComponent<BoxCollider2D>()->size = {2 * kHalfWidth + 4, 1.0f};
    // The flyer cannot climb out of the view.
    GameObject* ceiling = NewObject("Ceiling");
    ceiling->transform().SetPosition({0, kHalfHeight + 0.6f, 0});
    ceiling->AddComponent<BoxCollider2D>()->size = {2 * kHalfWidth + 4, 1.0f};
}

struct Figure {
    GameObject* tilt = nullptr;  // the object that tilts (PlayerObject)
    GameObject* face = nullptr;
    GameObject* burner1 = nullptr;
    GameObject* burner2 = nullptr;
    Animator* animator = nullptr;
};

// The flyer's picture: burners, body, face, head frame and cap, and the dizzy stars of a
// crash, in a "Figure" that hovers under the tilting object.
Figure BuildFigure(GameObject* parent, const ControllerPtr& controller) {
    Figure f;
    f.tilt = NewObject("PlayerObject", &parent->transform());
    f.animator = f.tilt->AddComponent<Animator>();
    f.animator->controller = controller;
    GameObject* figure = NewObject("Figure", &f.tilt->transform());
    const Vec3 nozzles[] = {kNozzle1, kNozzle2};
    GameObject* burners[2] = {};
    for (int i = 0; i < 2; ++i) {
        SpriteRenderer* sr = Layer(figure, i == 0 ? "Burner1" : "Burner2",
                                   WithPivot(WorldSprite("flappy/burner_1.svg"), {0.5f, 0.96f}),
                                   kBurnerOrder, nozzles[i]);
        sr->gameObject().AddComponent<Animator>()->controller = Anims().burner;
        burners[i] = &sr->gameObject();
    }
    f.burner1 = burners[0];
    f.burner2 = burners[1];
    Layer(figure, "FlyerBody", WorldSprite("flappy/flyer_body.svg"), kBodyOrder);
    SpriteRenderer* face =
        Layer(figure, "CustomSprite", WorldSprite("common/default_face.svg", 0.5f), kFaceOrder,
              kFaceOffset);
    face->transform().SetLocalScale({kFaceScale, kFaceScale, 1});
    f.face = &face->gameObject();
    Layer(figure, "FlyerHeadFrame", WorldSprite("flappy/flyer_head_frame.svg"), kHeadFrameOrder);
    Layer(figure, "FlyerCap", WorldSprite("flappy/flyer_cap.svg"), kCapOrder);
    GameObject* dizzy = NewObject("Dizzy", &figure->transform());
    dizzy->transform().SetLocalPosition({0.12f, 0.85f, 0});
    for (int i = 0; i < 3; ++i) {
        const float a = static_cast<float>(i) * 2.0944f;  // a third of a turn apart
        SpriteRenderer* star = Layer(dizzy, "Star", WorldSprite("common/star.svg"), kDizzyOrder,
                                     {0.45f * std::cos(a), 0.18f * std::sin(a), 0});
        star->transform().SetLocalScale({0.3f, 0.3f, 1});
    }
    dizzy->SetActive(false);
    return f;
}

// The face supply: puts the default character's face on the flyer at start.
void FaceSupply(GameObject* face) {
    auto* csc = NewObject("CustomSpriteController")
                    ->AddComponent<characters::InGameCustomSpriteController>();
    csc->CustomSprite = face;
    csc->AutoLoadSprite = true;
}

// The music source with the AudioController that applies the stored mute preference and
// stops the music at the end.
shell::AudioController* Music(float volume) {
    GameObject* o = NewObject("audioController");
    auto* music = o->AddComponent<AudioSource>();
    music->clip = AudioClip::Load("sounds/flappy/sky_loop.mus");
    music->loop = true;
    music->playOnAwake = true;
    music->volume = volume;
    auto* ac = o->AddComponent<shell::AudioController>();
    ac->audioSource = music;
    return ac;
}

// The flappy mute button: a sprite with a collider at the top right of the view.
void MuteButton() {
    GameObject* o = NewObject("OnClickVolume");
    o->transform().SetPosition({kHalfWidth - 0.85f, kHalfHeight - 0.85f, 0});
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sortingLayerName = "Foreground";
    sr->sortingOrder = 50;
    auto* hit = o->AddComponent<CircleCollider2D>();
    hit->radius = 0.5f;
    auto* ac = o->AddComponent<shell::AudioControllerFlappy>();
    ac->on = Sprite::Load("ui/icon_sound_on.svg", 200, 0, 1.5f);
    ac->off = Sprite::Load("ui/icon_sound_off.svg", 200, 0, 1.5f);
    sr->sprite = ac->on;
}


// ---- Title menu ---------------------------------------------------------------------------

TextMesh* WorldLabel(GameObject* parent, const std::string& name, const std::string& text,
                     Vec3 localPos, float size) {
    GameObject* o = NewObject(name, &parent->transform());
    o->transform().SetLocalPosition(localPos);
    auto* tm = o->AddComponent<TextMesh>();
    tm->text = text;
    tm->characterSize = size;
    tm->color = colors::white;
    tm->sortingLayerName = "Foreground";
    tm->sortingOrder = 21;
    return tm;
}

void BuildTitle() {
    Renderer* r = Renderer::Current();
    if (r) r->SetSceneAspect(CameraAspectFlappy::kAspect);
    BuildCamera();
    BuildBackdrop(false);
    Music(0.5f);
    MuteButton();

    // The flyer hovers over the hills; tapping it starts the game too.
    GameObject* flyer = NewObject("OpenLevelFlappy");
    flyer->transform().SetPosition({-4.2f, 0.2f, 0});
    GameObject* pose = NewObject("Pose", &flyer->transform());
    pose->transform().SetLocalScale({1.6f, 1.6f, 1});
    Figure figure = BuildFigure(pose, Anims().hover);
    figure.tilt->transform().SetLocalEulerAngles({0, 0, 8});
    auto* hit = flyer->AddComponent<CircleCollider2D>();
    hit->radius = 1.3f;
    flyer->AddComponent<OpenLevelFlappy>()->levelName = kGameScene;
    FaceSupply(figure.face);

    // A pipe pair at the right, as in the game.
    GameObject* pipes = NewObject("DecorPipes");
    pipes->transform().SetPosition({5.6f, 0.6f, 0});
    BuildPipe(pipes, "PipeBottom", -kGapHeight / 2 - 0.3f, false, 7);
    BuildPipe(pipes, "PipeTop", kGapHeight / 2 + 0.3f, true, 7);
    for (Collider2D* c : pipes->GetComponentsInChildren<Collider2D>(true)) c->SetEnabled(false);

    // The last score and the best, in world text on translucent pills.
    GameObject* board = NewObject("ScoreBoard");
    board->transform().SetPosition({0.4f, -0.55f, 0});
    const SpritePtr pill = WorldSprite("ui/score_pill.svg");
    SpriteRenderer* lastPill = Layer(board, "ScorePill", pill, 20, {0, 0.55f, 0}, "Foreground");
    lastPill->transform().SetLocalScale({1.35f, 0.85f, 1});
    SpriteRenderer* bestPill = Layer(board, "BestPill", pill, 20, {0, -0.55f, 0}, "Foreground");
    bestPill->transform().SetLocalScale({1.35f, 0.85f, 1});
    auto* setScore = NewObject("SetScoreFlappy")->AddComponent<SetScoreFlappy>();
    setScore->scoreLabel = WorldLabel(board, "scoreLabel", "Score: 0", {0, 0.55f, 0}, 0.48f);
    setScore->bestScoreLabel =
        WorldLabel(board, "bestScoreLabel", "HighScore: 0", {0, -0.55f, 0}, 0.48f);

    shell::InGameTitleController* title = ui::NavigationHub(kGameId, "HomeScene");

    GameObject* canvas = ui::Canvas("Canvas", 0, kCanvasReference);
    ui::TitleBanner(canvas, "Jet Pack", 92, 150);
    ui::PlayButton(canvas, title, {40, 300}, {560, 170}, 80);
    ui::HintPill(canvas, "Tap to fly. Slip through the gaps!", 44, {0.5f, 0}, {40, 120}, {900, 100},
                 {860, 80});
    ui::HomeButton(canvas, title, {110, 110});
}

// ---- Game -----------------------------------------------------------------------------------

struct Hud {
    GameObject* root = nullptr;
    Text* score = nullptr;
};

Hud BuildHud() {
    Hud h;
    GameObject* canvas = ui::Canvas("Canvas", 0, kCanvasReference);
    h.root = ui::Fill(canvas, "InGameUIObject");
    h.score =
        ui::Counter(h.root, "ScorePill", {0.5f, 1}, {0, -90}, {330, 120}, "StarIcon", ui::kStarIcon,
                    "scoreLabel", "0", {{-100, 0}, {86, 86}, {40, 2}, {200, 100}, 76})
            .text;
    ui::TextPill(h.root, "Hint", {0.5f, 0}, {0, 260}, {700, 100}, "HintText", "Tap to fly!", 52,
                 {660, 80});
    h.root->AddComponent<Animator>()->controller = Anims().hint;
    return h;
}

struct Results {
    ui::ResultsFrame frame;
    GameObject* highScore = nullptr;
    Text* score = nullptr;
    Text* best = nullptr;
    GifShare* gif = nullptr;
};

Results BuildResults(shell::InGameTitleController* nav) {
    Results r;
    r.frame = ui::ResultsCard({0, -40}, {1360, 900}, kCanvasReference);
    GameObject* p = r.frame.panel;
    ui::Picture(p, "Ribbon", "ui/ribbon.svg", {0, 450}, {820, 220});
    ui::Label(p, "ResultTitle", "Crashed!", 80, {0, 462}, {560, 110});

    // The GIF of the game on the left, with its share button under it.
    Button* share = ui::ShareTextButton(p, {-280, -225}, {360, 130});

    // The score and the best on the right.
    ui::Label(p, "ScoreCaption", "Score", 56, {350, 240}, {420, 80});
    r.score = ui::Label(p, "ResultScoreText", "0", 170, {350, 95}, {420, 190}, colors::orange);
    r.best = ui::Label(p, "HighScoreText", "", 48, {350, -40}, {460, 70});

    ui::NavigationRow(p, nav, {350, -210}, 190, 160);
    r.gif = ui::GifPreview(p, {-280, 90}, {600, 375}, share, 320);

    // The new-high-score notice by the score, starting hidden.
    r.highScore = ui::BestNotice(r.frame.canvas, "New best!", {600, 330}, 300, colors::ink);
    return r;
}

void BuildGame() {
    Renderer* r = Renderer::Current();
    if (r) r->SetSceneAspect(CameraAspectFlappy::kAspect);
    Camera* cam = BuildCamera();
    cam->gameObject().AddComponent<CameraAspectFlappy>();
    BuildBackdrop(true);
    shell::AudioController* music = Music(0.45f);
    MuteButton();

    shell::InGameTitleController* nav = ui::NavigationHub(kGameId);

    Hud hud = BuildHud();
    Results results = BuildResults(nav);

    GameObject* scoreObj = NewObject("scoreManager");
    auto* scores = scoreObj->AddComponent<shell::ScoreManager>();
    scores->GameId = kGameId;
    scores->HighScoreText = results.best;

    GameObject* gmObj = NewObject("GameManagerFlappy");
    auto* gm = gmObj->AddComponent<GameManagerFlappy>();
    gm->objects = kObstacleTemplate;
    gm->scoreLabel = hud.score;
    gm->GameOverObject = results.frame.gameOver;
    gm->HighScoreTextObject = results.highScore;
    gm->InGameUIObject = hud.root;
    gm->audioController = music;
    gm->scoreManager = scores;
    gm->HighScoreAudioClip = AudioClip::Load("sounds/highscore.mus");
    gm->gifShare = results.gif;
    gm->ResultScoreText = results.score;

    // The flyer: a body under gravity with a round head and a boxy jet pack.
    GameObject* flyer = NewObject("Player");
    flyer->transform().SetPosition({kFlyerX, kFlyerY, 0});
    auto* rb = flyer->AddComponent<Rigidbody2D>();
    rb->gravityScale = 1.2f;
    rb->mass = 1;
    rb->constraints = RigidbodyConstraints2D::FreezeRotation;
    auto* head = flyer->AddComponent<CircleCollider2D>();
    head->radius = 0.4f;
    head->offset = {kFaceOffset.x, kFaceOffset.y};
    auto* pack = flyer->AddComponent<BoxCollider2D>();
    pack->size = {0.9f, 0.75f};
    pack->offset = {-0.15f, -0.3f};
    auto* sound = flyer->AddComponent<AudioSource>();
    sound->playOnAwake = false;
    sound->volume = 0.8f;
    Figure figure = BuildFigure(flyer, Anims().flyer);
    figure.burner1->AddComponent<FireFlappy>();
    figure.burner2->AddComponent<FireFlappy>();
    FaceSupply(figure.face);

    auto* player = flyer->AddComponent<PlayerScriptFlappy>();
    player->auClip = {AudioClip::Load("sounds/flappy/jet.sfx"), AudioClip::Load("sounds/hit.sfx"),
                      AudioClip::Load("sounds/coin.sfx")};
    player->Burner1 = figure.burner1;
    player->Burner2 = figure.burner2;
    player->PlayerObject = figure.tilt;
    player->animator = figure.animator;
    player->gmf = gm;
}

}  // namespace

void RegisterScenes(Engine& engine) {
    engine.RegisterTemplate(kObstacleTemplate, BuildObstacle);
    engine.RegisterScene(kTitleScene, BuildTitle);
    engine.RegisterScene(kBackToMainScene, BuildTitle);
    engine.RegisterScene(kGameScene, BuildGame);
}

}  // namespace flappy
