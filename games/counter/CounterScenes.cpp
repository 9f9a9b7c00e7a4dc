/*
 * Builds the counting game's two scenes and its walking characters in code. RegisterScenes gives
 * the engine builder functions by name: BuildTitle and BuildGame for the scenes, BuildCharacter
 * for the walkers. Both scenes share the camera and backdrop, the layered figures from BuildFigure
 * and the controllers kept by Anims. BuildGame first creates the HUD, panels, sounds and spawn
 * points, then links them to GameManagerCounter and InputManagerCounter. Layer names and frame
 * measurements are used by figures and clips alike, so a change on one side needs the same change
 * on the other.
 */
#include "games/counter/CounterScenes.h"

#include <algorithm>
#include <map>
#include <memory>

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
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "games/counter/AudioControllerCounter.h"
#include "games/counter/CharacterCount.h"
#include "games/counter/GameManagerCounter.h"
#include "games/counter/InputManagerCounter.h"
#include "games/counter/ObjectMoveCounter.h"
#include "games/counter/SpawnPosition.h"
#include "games/counter/WalkLookCounter.h"
#include "shell/AudioController.h"
#include "shell/GameOverKit.h"
#include "shell/GifShare.h"
#include "shell/InGameTitleController.h"
#include "shell/ScoreManager.h"
#include "shell/TitleKit.h"
#include "shell/UiKit.h"

using namespace engine;
namespace ui = shell::ui;
namespace colors = shell::ui::colors;

namespace counter {
namespace {

using ClipPtr = std::shared_ptr<const AnimationClip>;
using ControllerPtr = std::shared_ptr<const AnimatorController>;

// A character frame is 140 x 200 px (1.4 x 2 units) with its feet at (70, 196); the layers
// share it. Legs turn about the hip (70, 134), arms about the shoulder (70, 92).
constexpr float kFrameW = 140, kFrameH = 200;
// Pixel rows count down from the top of the frame, so a height above the feet is the feet's row
// minus the part's row, divided by 100 px per unit.
constexpr float kFeetPx = 196, kHipPx = 134, kShoulderPx = 92;
constexpr float kHipY = (kFeetPx - kHipPx) / 100;          // 0.62 units above the feet
constexpr float kShoulderY = (kFeetPx - kShoulderPx) / 100;  // 1.04
// The face box: diameter 76 px centred at (70, 46).
constexpr float kFaceY = (kFeetPx - 46) / 100;
constexpr float kFaceScale = 0.76f / 5.0f;  // a 500 px face at 100 px/unit into 76 px

// Layer orders within a character, back to front (WalkLookCounter lifts them per character).
constexpr int kArmBackOrder = 0, kLegBackOrder = 1, kLegFrontOrder = 2, kBodyOrder = 3,
              kFaceOrder = 4, kHeadOrder = 5, kArmFrontOrder = 6;
// The far limbs are shaded.
constexpr Color kFarLimb{0.78f, 0.76f, 0.84f, 1};

// The walkers' collider: a slim box over the body, so a character is taken off once it has
// left the view.
constexpr Vec2 kColliderSize{0.5f, 1.6f};
constexpr Vec2 kColliderOffset{0, 0.9f};

// One kind of walker. The name is the key for the engine's templates and for the manager's lists,
// so it must be unique, while art may be shared, as the two hoodies do. The good flag decides the
// tag, the face and head layers and the walk clip.
struct CharacterKind {
    const char* templateName;
    const char* art;  // assets/counter/<art>_body.svg, _leg, _arm (and _head when good)
    bool good;
};

const CharacterKind kGood[] = {
    {"CounterGoodCap", "good_a", true},
    {"CounterGoodBun", "good_b", true},
    {"CounterGoodBeanie", "good_c", true},
};
const CharacterKind kBad[] = {
    {"CounterBadHoodie", "bad_hoodie", false},
    {"CounterBadRobot", "bad_robot", false},
};
// The final rounds add look-alikes: dressed like passers-by, but without a face.
const CharacterKind kFinalBad[] = {
    {"CounterBadMannequin", "bad_mannequin", false},
    {"CounterBadBag", "bad_bag", false},
    {"CounterBadHoodieLate", "bad_hoodie", false},
};

// World art is rasterised near the screen's own resolution (100 px a unit at 1000 px high).
float SvgScale() {
    // A height of 1920 gives 1.92; 300 is raised to 0.5 and 4000 held at 2, which limits blur and
    // memory use. The inner max covers a height of zero.
    return std::clamp(static_cast<float>(std::max(Screen::height(), 1)) / 1000.0f, 0.5f, 2.0f);
}

// A character layer: its frame's picture cropped to what it draws (most of a limb's frame
// is empty, and drawing skips nothing inside a sprite's rect), with the pivot at `pivotPx`
// (frame pixels from the top left). Cropped sprites are kept per picture, size and pivot.
SpritePtr Art(const std::string& asset, Vec2 pivotPx) {
    // Read on each call and made part of the key, so a changed screen height yields freshly
    // rasterised sprites instead of reusing ones of another size.
    const float svgScale = SvgScale();
    static std::map<std::string, SpritePtr> cache;
    const std::string key = asset + "@" + std::to_string(svgScale) + "/" +
                            std::to_string(pivotPx.x) + "," + std::to_string(pivotPx.y);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    SpritePtr s = Sprite::Load(asset, 100, 0, svgScale);
    // A failed load is not stored, so the next call tries again.
    if (!s || !s->texture) return nullptr;
    const Bitmap& px = s->texture->pixels();
    // Inverted start values: the first visible pixel replaces all four. If maxX is still -1 after
    // the scan, the picture is fully transparent and keeps its whole rect.
    int minX = px.width, minY = px.height, maxX = -1, maxY = -1;
    for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x)
            if (px.At(x, y)[3] != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    const float w = static_cast<float>(px.width), h = static_cast<float>(px.height);
    Rect rect{0, 0, w, h};
    if (maxX >= 0) {
        // One texel of margin keeps the filtered edge; rects count rows from the bottom.
        const float x0 = static_cast<float>(std::max(minX - 1, 0));
        // maxX is inclusive and x1 exclusive, hence + 2 for one texel of margin: visible columns
        // 50 to 89 give a crop from 49 to 91, 42 wide.
        const float x1 = static_cast<float>(std::min(maxX + 2, px.width));
        const float top = static_cast<float>(std::max(minY - 1, 0));
        const float bottom = static_cast<float>(std::min(maxY + 2, px.height));
        rect = {x0, h - bottom, x1 - x0, bottom - top};
    }
    // The pivot is scaled from frame to texture pixels, flipped to count from the bottom, then
    // expressed as a fraction of the crop. The hip (70, 134) at scale 1 is texel (70, 66); in a
    // crop at (50, 4) of 40 by 70 the pivot becomes (0.5, 0.886).
    const Vec2 pivotTex{pivotPx.x / kFrameW * w, (1.0f - pivotPx.y / kFrameH) * h};
    const Vec2 pivot{(pivotTex.x - rect.x) / rect.width, (pivotTex.y - rect.y) / rect.height};
    SpritePtr cropped = Sprite::Create(s->texture, rect, pivot, s->pixelsPerUnit);
    cache[key] = cropped;
    return cropped;
}

// Adds one sprite object under parent, or at the root when parent is null. A null sprite is stored
// as it is, so the layer still exists for clips to move by name.
SpriteRenderer* Layer(GameObject* parent, const std::string& name, SpritePtr sprite, int order,
                      Vec3 localPos = {}) {
    GameObject* o = NewObject(name, parent ? &parent->transform() : nullptr);
    o->transform().SetLocalPosition(localPos);
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = std::move(sprite);
    sr->sortingOrder = order;
    return sr;
}

// T is deduced from both the target and the method, so the method must be declared in the target's
// own class, not in a base.
template <class T>
void Bind(Button* b, T* target, void (T::*op)()) {
    b->onClick.Subscribe(target, op);
}

// ---- Animations -------------------------------------------------------------------------

struct Animations {
    ControllerPtr walk;  // a character's walk cycle
    ControllerPtr idle;  // the title's standing characters
    ControllerPtr hand;  // the counting hand: a slow pulse, a tap on "Click"
    ControllerPtr pop;   // panels that pop in
};

ControllerPtr SingleState(const std::string& state, ClipPtr clip) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState(state, std::move(clip));
    return c;
}

// The upper body's parts, which bob together.
void Bob(AnimationClip& clip, float t, float dy, bool good) {
    // Keys hold complete local positions, not offsets, so each part's resting height from
    // BuildFigure is added again here. The legs are left out, which keeps them at their own height
    // while the upper body rises.
    clip.Position(t, {0, dy, 0}, "Body");
    clip.Position(t, {0, kShoulderY + dy, 0}, "ArmBack");
    clip.Position(t, {0, kShoulderY + dy, 0}, "ArmFront");
    if (good) {
        clip.Position(t, {0, kFaceY + dy, 0}, GameManagerCounter::kFaceChild);
        clip.Position(t, {0, dy, 0}, "Head");
    }
}

// Five keys in one 0.6 second loop. At 0.15 s the front leg is at +26 degrees and the back leg at
// -26, with each arm turned against the leg of the same name; at 0.45 s the signs swap. The phase
// is 0 at both ends, so the loop joins without a jump.
ControllerPtr WalkController(bool good) {
    auto walk = std::make_shared<AnimationClip>("Walk", 0.6f, true);
    const float swing = 26, arm = 20;
    const float times[] = {0, 0.15f, 0.3f, 0.45f, 0.6f};
    const float phase[] = {0, 1, 0, -1, 0};
    for (int i = 0; i < 5; ++i) {
        const float t = times[i], s = phase[i];
        walk->Rotation(t, {0, 0, swing * s}, "LegFront");
        walk->Rotation(t, {0, 0, -swing * s}, "LegBack");
        walk->Rotation(t, {0, 0, -arm * s}, "ArmFront");
        walk->Rotation(t, {0, 0, arm * s}, "ArmBack");
        // Odd keys are the widest strides; there the upper body is 0.05 units up, which gives two
        // bobs per cycle.
        Bob(*walk, t, (i % 2 == 1) ? 0.05f : 0.0f, good);
    }
    return SingleState("Walk", walk);
}

Animations MakeAnimations() {
    Animations a;
    auto idle = std::make_shared<AnimationClip>("Idle", 1.6f, true);
    // Three keys at 0, 0.8 and 1.6 s. The first and last are equal so that the loop joins
    // smoothly; the middle one lifts the upper body by 0.04 units.
    for (int i = 0; i <= 2; ++i) {
        const float t = 0.8f * static_cast<float>(i);
        const float up = (i == 1) ? 0.04f : 0.0f;
        Bob(*idle, t, up, true);
        idle->Rotation(t, {0, 0, i == 1 ? -8.0f : 4.0f}, "ArmFront");
        idle->Rotation(t, {0, 0, i == 1 ? 6.0f : -3.0f}, "ArmBack");
        // Standing with the feet a little apart.
        idle->Rotation(t, {0, 0, 9}, "LegFront");
        idle->Rotation(t, {0, 0, -9}, "LegBack");
    }
    a.idle = SingleState("Idle", idle);

    auto pulse = std::make_shared<AnimationClip>("Pulse", 1.2f, true);
    pulse->Scale(0, {1, 1, 1}).Scale(0.6f, {1.07f, 1.07f, 1}).Scale(1.2f, {1, 1, 1});
    pulse->Rotation(0, {0, 0, 0}).Rotation(0.6f, {0, 0, 4}).Rotation(1.2f, {0, 0, 0});
    auto tap = std::make_shared<AnimationClip>("Tap", 0.28f, false);
    tap->Scale(0, {1, 1, 1}).Scale(0.09f, {0.8f, 0.8f, 1}).Scale(0.28f, {1, 1, 1});
    tap->Rotation(0, {0, 0, 0}).Rotation(0.09f, {0, 0, -14}).Rotation(0.28f, {0, 0, 0});
    auto hand = std::make_shared<AnimatorController>();
    hand->AddParameter(InputManagerCounter::kClickTrigger, AnimatorController::ParamType::Trigger);
    hand->AddState("Idle", pulse);
    hand->AddState("Click", tap);
    // Reachable from any state, Click included: a tap during a running tap starts the motion over
    // instead of being lost. Without a new trigger, the exit time returns to the pulse after the
    // full 0.28 s.
    hand->AddAnyStateTransition("Click").If(InputManagerCounter::kClickTrigger).ToSelf();
    hand->AddTransition("Click", "Idle").ExitTime(1);
    a.hand = hand;

    // Grows from 0.6 past full size to 1.08 and settles at 1; as it does not loop, the panel then
    // rests at its normal scale.
    auto pop = std::make_shared<AnimationClip>("Pop", 0.3f, false);
    pop->Scale(0, {0.6f, 0.6f, 1}).Scale(0.18f, {1.08f, 1.08f, 1}).Scale(0.3f, {1, 1, 1});
    a.pop = SingleState("Pop", pop);
    return a;
}

// Built on first use and then shared by the objects that need these controllers. They are const,
// so the progress of one object's animation cannot be kept in them.
const Animations& Anims() {
    static const Animations a = MakeAnimations();
    return a;
}

// Two clips are needed because only good characters have the face and head layers that Bob moves.
const ControllerPtr& WalkFor(bool good) {
    static const ControllerPtr goodWalk = WalkController(true);
    static const ControllerPtr badWalk = WalkController(false);
    return good ? goodWalk : badWalk;
}

// ---- Characters ---------------------------------------------------------------------------

struct Figure {
    GameObject* root = nullptr;
    GameObject* face = nullptr;  // good characters only
};

// A character's layers under `root`: limbs, body and, when good, the face and its head
// frame (hair or hat).
Figure BuildFigure(GameObject* root, const CharacterKind& kind) {
    Figure f;
    f.root = root;
    const std::string art = std::string("counter/") + kind.art;
    // Both legs share one sprite and both arms another. The pivot lies at the joint and the layer
    // is placed at that joint's height, so rotating the layer swings the limb from the hip or
    // shoulder.
    const SpritePtr leg = Art(art + "_leg.svg", {70, kHipPx});
    const SpritePtr armSprite = Art(art + "_arm.svg", {70, kShoulderPx});
    SpriteRenderer* armBack =
        Layer(root, "ArmBack", armSprite, kArmBackOrder, {0, kShoulderY, 0});
    armBack->color = kFarLimb;
    SpriteRenderer* legBack = Layer(root, "LegBack", leg, kLegBackOrder, {0, kHipY, 0});
    legBack->color = kFarLimb;
    Layer(root, "LegFront", leg, kLegFrontOrder, {0, kHipY, 0});
    Layer(root, "Body", Art(art + "_body.svg", {70, kFeetPx}), kBodyOrder);
    if (kind.good) {
        // Rasterised at a fifth of the usual scale because the face is drawn small: at a screen
        // height of 1920, its 500 px become 192, shown about 146 px across.
        SpriteRenderer* face =
            Layer(root, GameManagerCounter::kFaceChild,
                  Sprite::Load("common/default_face.svg", 100, 0, SvgScale() * 0.2f), kFaceOrder,
                  {0, kFaceY, 0});
        face->transform().SetLocalScale({kFaceScale, kFaceScale, 1});
        f.face = &face->gameObject();
        Layer(root, "Head", Art(art + "_head.svg", {70, kFeetPx}), kHeadOrder);
    }
    Layer(root, "ArmFront", armSprite, kArmFrontOrder, {0, kShoulderY, 0});
    return f;
}

// Assembles a walker with its origin at the feet. The body and trigger box let it meet the
// street's edges, where CharacterCount takes it off.
GameObject* BuildCharacter(const CharacterKind& kind) {
    GameObject* root = NewObject(kind.templateName);
    root->tag = kind.good ? "Good" : "Bad";
    BuildFigure(root, kind);
    // A moving trigger needs a body: one that only the game's code moves.
    auto* rb = root->AddComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    rb->constraints = RigidbodyConstraints2D::FreezeRotation;
    auto* box = root->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->size = kColliderSize;
    box->offset = kColliderOffset;
    root->AddComponent<ObjectMoveCounter>();
    root->AddComponent<CharacterCount>();
    root->AddComponent<Animator>()->controller = WalkFor(kind.good);
    root->AddComponent<WalkLookCounter>();
    return root;
}

// ---- Shared scene pieces ------------------------------------------------------------------

// Half the view's width in world units (a size-5 camera).
float HalfViewWidth() {
    // Screen sizes are held to at least 1 to avoid dividing by zero. At 1080 by 1920 the result is
    // 5 * 1080 / 1920 = 2.8125.
    const float w = static_cast<float>(std::max(Screen::width(), 1));
    const float h = static_cast<float>(std::max(Screen::height(), 1));
    return 5.0f * w / h;
}

void BuildCameraAndBackdrop() {
    GameObject* camObj = NewObject("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform().SetPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    // Half the view's height: 10 units are visible from top to bottom, which HalfViewWidth and the
    // backdrop's scale rely on.
    cam->orthographicSize = 5;
    cam->backgroundColor = colors::cream;

    // The street covers the view whatever the screen's shape. It is rasterised at the screen's
    // own pixel size, so headless the software renderer copies it texel for texel (point
    // sampling, far cheaper than filtering a screen-filling picture); a window's GPU filters.
    const float viewW = 2 * HalfViewWidth();
    // The picture counts as 10.8 by 19.2 units at scale 1, and the larger ratio covers both
    // directions. At 1080 by 1920 both ratios are 0.521, and svgScale comes to 192 * 0.521 / 100 =
    // 1, one texel per screen pixel.
    const float scale = std::max(10.0f / 19.2f, viewW / 10.8f);
    const float screenPixelsPerUnit = static_cast<float>(std::max(Screen::height(), 1)) / 10.0f;
    const float svgScale = std::clamp(screenPixelsPerUnit * scale / 100.0f, 0.2f, 2.0f);
    GameObject* back = NewObject("Backdrop");
    auto* bsr = back->AddComponent<SpriteRenderer>();
    bsr->sprite = Sprite::Load("counter/street_backdrop.svg", 100, 0, svgScale);
    if (bsr->sprite && bsr->sprite->texture && Application::isHeadless())
        bsr->sprite->texture->filter = Texture::Filter::Point;
    bsr->sortingLayerName = "Background";
    bsr->sortingOrder = -100;
    back->transform().SetLocalScale({scale, scale, 1});
}

// The face supply: with `face`, it puts the default character's face there at start; the
// game asks it for lists.
characters::InGameCustomSpriteController* FaceSupply(GameObject* face) {
    auto* csc = NewObject("CustomSpriteController")
                    ->AddComponent<characters::InGameCustomSpriteController>();
    csc->CustomSprite = face;
    csc->AutoLoadSprite = face != nullptr;
    return csc;
}

// ---- Title menu ---------------------------------------------------------------------------

void BuildTitle() {
    BuildCameraAndBackdrop();
    auto* music = NewObject("Music")->AddComponent<AudioSource>();
    music->clip = AudioClip::Load("sounds/counter/street_loop.mus");
    music->loop = true;
    music->playOnAwake = true;
    music->volume = 0.5f;

    // Three passers-by wait on the pavement: two wear faces (one the player's), one does not.
    const struct {
        const CharacterKind* kind;
        Vec2 feet;
        bool faceRight;
        float phase;
    } crowd[] = {
        {&kBad[1], {-1.7f, -1.9f}, true, 0.3f},
        {&kGood[1], {1.7f, -1.9f}, false, 0.6f},
        {&kGood[0], {0, -2.3f}, true, 0.0f},
    };
    GameObject* playerFace = nullptr;
    int order = 0;
    for (const auto& c : crowd) {
        GameObject* o = NewObject(std::string("Crowd") + c.kind->art);
        o->transform().SetPosition({c.feet.x, c.feet.y, 0});
        // A negative x scale mirrors the whole figure, so one set of art serves both directions.
        o->transform().SetLocalScale({c.faceRight ? 1.35f : -1.35f, 1.35f, 1});
        Figure f = BuildFigure(o, *c.kind);
        // Layer orders run from 0 to 6 within a figure. Steps of 10 keep the figures from
        // interleaving, and the last entry, the one standing in the centre, is drawn in front.
        for (auto* sr : o->GetComponentsInChildren<SpriteRenderer>(true)) sr->sortingOrder += order;
        order += 10;
        auto* anim = o->AddComponent<Animator>();
        anim->controller = Anims().idle;
        // Compared by address, so the entry must point into kGood itself. If it leaves the crowd,
        // playerFace stays null and FaceSupply turns automatic loading off.
        if (c.kind == &kGood[0]) playerFace = f.face;
    }
    FaceSupply(playerFace);

    shell::InGameTitleController* title = ui::NavigationHub(kGameId, "HomeScene");

    GameObject* canvas = ui::Canvas("Canvas", 0);
    ui::TitleBanner(canvas, "People Counter", 80, 200, {960, 256}, {660, 120});
    ui::HintPill(canvas, "Count the faces. Skip the rest!", 44, {0.5f, 1}, {0, -400}, {860, 110},
                 {800, 80});

    Text* best =
        ui::Counter(canvas, "BestPill", {0.5f, 1}, {0, -540}, {560, 110}, "StarIcon", ui::kStarIcon,
                    "HighScoreText", "", {{-220, 0}, {80, 80}, {30, 0}, {440, 90}, 52})
            .text;
    auto* scores = NewObject("ScoreManager")->AddComponent<shell::ScoreManager>();
    scores->GameId = kGameId;
    scores->HighScoreText = best;
    scores->NoBestText = "No best yet";

    ui::PlayButton(canvas, title, {0, 330});
    ui::HomeButton(canvas, title, {130, 130});
    ui::MuteButton(canvas, music, {-130, 130});
}

// ---- Game -----------------------------------------------------------------------------------

struct Hud {
    // The controls and the hand both sit under root, so hiding root hides them together; they are
    // also returned on their own because the input manager holds them separately.
    GameObject* root = nullptr;
    GameObject* controls = nullptr;
    GameObject* hand = nullptr;
    Animator* handAnimator = nullptr;
    Text* count = nullptr;
    Button* plus = nullptr;
    Button* minus = nullptr;
};

Hud BuildHud() {
    Hud h;
    GameObject* canvas = ui::Canvas("Canvas", 0);
    h.root = ui::Fill(canvas, "InGameUIObject");
    ui::Counter(h.root, "HintPill", {0.5f, 1}, {0, -100}, {700, 110}, "FaceIcon",
                "common/default_face.svg", "Hint", "Count the faces!",
                {{-290, 0}, {84, 84}, {40, 0}, {560, 90}, 52});

    h.controls = ui::Group(h.root, "Controls", {}, {1080, 400});
    ui::Anchor(h.controls, {0.5f, 0}, {0, 230});
    h.minus = ui::IconButton(h.controls, "ClickMinus", "ui/icon_minus.svg", {-330, 0}, 230);
    h.plus = ui::IconButton(h.controls, "ClickAdd", "ui/icon_plus.svg", {330, 0}, 230);
    Image* display = ui::Card(h.controls, "CountDisplay", {0, 0}, {300, 230});
    h.count = ui::Label(&display->gameObject(), "CounterText", "0", 140, {0, 4}, {260, 190},
                        colors::ink);

    // The hand points at plus from below and taps along with every count.
    Image* hand = ui::Picture(h.root, "Hand", "ui/hint_hand.svg", {}, {170, 204});
    ui::Anchor(&hand->gameObject(), {0.5f, 0}, {410, 100});
    h.hand = &hand->gameObject();
    h.handAnimator = h.hand->AddComponent<Animator>();
    h.handAnimator->controller = Anims().hand;
    return h;
}

struct RoundPanel {
    GameObject* panel = nullptr;
    Text* text = nullptr;
};

RoundPanel BuildRoundPanel() {
    RoundPanel r;
    // Order 20 puts the round panel above the titles at 15 and the HUD at 0.
    GameObject* canvas = ui::Canvas("RoundCanvas", 20);
    Image* card = ui::Card(canvas, "RoundDisplayPanel", {0, 180}, {820, 520});
    r.panel = &card->gameObject();
    r.text = ui::Label(r.panel, "RoundDisplayText", "Round 1", 110, {0, 0}, {740, 440});
    // The verdict's three lines shrink to fit; "Round N" stays large.
    r.text->wrap = false;
    r.text->resizeTextForBestFit = true;
    r.text->resizeTextMinSize = 40;
    r.text->resizeTextMaxSize = 110;
    r.panel->AddComponent<Animator>()->controller = Anims().pop;
    r.panel->SetActive(false);
    return r;
}

// The pieces of the results screen that BuildGame links to the managers. scoreLine is the group
// for the score just made, best the text for the stored record.
struct Results {
    ui::ResultsFrame frame;
    ui::SharePieces share;
    GameObject* scoreLine = nullptr;
    GameObject* gameOverTitle = nullptr;
    Text* complete = nullptr;
    Text* best = nullptr;
};

Results BuildResults(shell::InGameTitleController* nav) {
    Results r;
    r.frame = ui::ResultsPanel({0, -90});
    GameObject* p = r.frame.panel;
    r.scoreLine = ui::Group(p, "HighScoreText", {0, 375}, {800, 110});
    ui::Label(r.scoreLine, "ScoreLine", "Score: 0", 72, {0, 0}, {800, 110}, colors::orange);
    r.scoreLine->AddComponent<Animator>()->controller = Anims().pop;  // pops in when shown
    r.best = ui::Label(p, "BestText", "", 44, {0, 290}, {600, 64});

    ui::NavigationRow(p, nav, {0, -365}, 250, 170);

    // The GIF of the last round and its share button, over the panel.
    r.share = ui::ShareOverlay(r.frame.canvas, {0, -90}, {215, -10}, 180, {-170, 5}, {250, 444});

    // The titles of the two ends, over the top of the panel.
    GameObject* titles = ui::Canvas("TitleCanvas", 15);
    r.gameOverTitle = ui::Group(titles, "GameOverTitle", {0, 770}, {900, 240});
    ui::Picture(r.gameOverTitle, "Ribbon", "ui/ribbon.svg", {0, 0}, {900, 240});
    ui::Label(r.gameOverTitle, "Label", "Wrong count!", 76, {0, 12}, {600, 110});
    r.gameOverTitle->AddComponent<Animator>()->controller = Anims().pop;
    r.gameOverTitle->SetActive(false);

    // The complete text sits under its own ribbon, with a copy on top that shows.
    r.complete = ui::Label(titles, "GameCompleteText", "All 12 rounds!", 76, {0, 770}, {900, 240});
    // Made transparent because the manager holds this Text as its handle while the Label child
    // supplies the visible words; a change of wording has to be made in both.
    r.complete->color = Color::clear();
    ui::Picture(&r.complete->gameObject(), "Ribbon", "ui/ribbon.svg", {0, 0}, {900, 240});
    ui::Label(&r.complete->gameObject(), "Label", "All 12 rounds!", 70, {0, 12}, {600, 110});
    ui::Picture(&r.complete->gameObject(), "StarLeft", "common/star.svg", {-390, -70}, {110, 110});
    ui::Picture(&r.complete->gameObject(), "StarRight", "common/star.svg", {390, -70}, {110, 110});
    r.complete->gameObject().AddComponent<Animator>()->controller = Anims().pop;
    return r;
}

void BuildGame() {
    BuildCameraAndBackdrop();
    const float halfW = HalfViewWidth();

    // The street's edges: a character that walks into one has left the view.
    const float spawnX = halfW + 0.8f;
    // At 1080 by 1920 walkers spawn at 3.61 and the edge is centred at 5.21, with its inner face
    // at 4.71. A walker at scale 1 on its spawn point reaches 3.86, so it does not touch the edge
    // at birth.
    const float boundX = spawnX + 1.6f;
    for (int side = -1; side <= 1; side += 2) {
        GameObject* bound = NewObject(side < 0 ? "BoundLeft" : "BoundRight");
        // CharacterCount compares with this tag; under another one, walkers would pass the edge
        // and stay counted.
        bound->tag = "Bound";
        bound->transform().SetPosition({side * boundX, 0, 0});
        auto* box = bound->AddComponent<BoxCollider2D>();
        box->isTrigger = true;
        box->size = {1.0f, 14.0f};
    }

    // One spawn point per lane, alternating sides.
    std::vector<Ref<GameObject>> spawns;
    int lane = 0;
    for (float y : kLaneY) {
        const bool fromLeft = lane % 2 == 0;
        GameObject* sp = NewObject("SpawnPoint" + std::to_string(lane + 1));
        sp->transform().SetPosition({fromLeft ? -spawnX : spawnX, y, 0});
        sp->AddComponent<SpawnPosition>()->DirectionLeftToRight = fromLeft;
        spawns.emplace_back(sp);
        ++lane;
    }

    auto* steps = NewObject("FootStepsSound")->AddComponent<AudioSource>();
    steps->clip = AudioClip::Load("sounds/counter/footsteps.sfx");
    steps->loop = true;
    steps->playOnAwake = false;
    steps->volume = 0.45f;

    GameObject* audioObj = NewObject("audioController");
    auto* effects = audioObj->AddComponent<AudioSource>();
    effects->playOnAwake = false;
    auto* audio = audioObj->AddComponent<AudioControllerCounter>();
    audio->audioSource = effects;
    audio->ClickSound = AudioClip::Load("sounds/click.sfx");
    audio->SuccessSound = AudioClip::Load("sounds/counter/yay.sfx");
    audio->FailSound = AudioClip::Load("sounds/counter/boo.sfx");
    audio->HighScoreSound = AudioClip::Load("sounds/highscore.mus");
    // The stored mute preference holds here too.
    audioObj->AddComponent<shell::AudioController>()->audioSource = effects;

    shell::InGameTitleController* nav = ui::NavigationHub(kGameId, kTitleScene);

    Hud hud = BuildHud();
    RoundPanel round = BuildRoundPanel();
    Results results = BuildResults(nav);

    auto* scores = NewObject("scoreManager")->AddComponent<shell::ScoreManager>();
    scores->GameId = kGameId;
    // The score manager gets BestText; the game manager's HighScoreText further down is a
    // different object, the group around the score line.
    scores->HighScoreText = results.best;

    // CharacterCount finds the manager by this exact object name. With another name the lookup
    // fails, and walkers leaving the street no longer lower NumberCharsOnScreen.
    GameObject* gmObj = NewObject("GameManagerCounter");
    auto* gm = gmObj->AddComponent<GameManagerCounter>();
    auto* input = NewObject("inputManagerCounter")->AddComponent<InputManagerCounter>();
    input->CounterText = hud.count;
    input->HandAnimator = hud.handAnimator;
    // The two managers refer to each other, so both are created before either link is set.
    input->gm = gm;
    input->Controls = hud.controls;
    input->Hand = hud.hand;
    Bind(hud.plus, input, &InputManagerCounter::ClickAdd);
    Bind(hud.minus, input, &InputManagerCounter::ClickMinus);

    gm->RoundDisplayPanel = round.panel;
    gm->RoundDisplayText = round.text;
    gm->GameOverTitle = results.gameOverTitle;
    gm->inputManagerCounter = input;
    gm->FootStepsSound = steps;
    gm->audioController = audio;
    gm->SpawnPoints = spawns;
    // Characters are passed as template names, not as objects, so the names must be registered
    // before the manager can spawn from them.
    gm->GoodCharacters = GoodTemplates();
    gm->BadCharacters = BadTemplates();
    gm->BadCharactersFinal = FinalBadTemplates();
    gm->CustomSpriteControl = FaceSupply(nullptr);
    gm->GameOverObject = results.frame.gameOver;
    gm->GameCompleteText = results.complete;
    gm->HighScoreText = results.scoreLine;
    gm->InGameUIObject = hud.root;
    gm->scoreManager = scores;
    gm->gifShare = results.share.gif;
    gm->ShareUI = results.share.group;
}

std::vector<std::string> Names(const CharacterKind* kinds, size_t n) {
    std::vector<std::string> out;
    for (size_t i = 0; i < n; ++i) out.emplace_back(kinds[i].templateName);
    return out;
}

}  // namespace

// Built on the first call and kept, so the returned reference stays valid between calls and
// scenes.
const std::vector<std::string>& GoodTemplates() {
    static const std::vector<std::string> n = Names(kGood, std::size(kGood));
    return n;
}

const std::vector<std::string>& BadTemplates() {
    static const std::vector<std::string> n = Names(kBad, std::size(kBad));
    return n;
}

const std::vector<std::string>& FinalBadTemplates() {
    static const std::vector<std::string> n = Names(kFinalBad, std::size(kFinalBad));
    return n;
}

// Has to run before a scene is loaded by name or a walker is spawned. The names come from the same
// tables as GoodTemplates and its siblings, so a new table entry reaches both the engine and the
// manager's lists.
void RegisterScenes(Engine& engine) {
    // The lambdas may run after these loops end. Capturing k by reference works because it refers
    // to an element of an array with static storage; looping over copies would leave the lambdas
    // with dangling references.
    for (const CharacterKind& k : kGood)
        engine.RegisterTemplate(k.templateName, [&k] { return BuildCharacter(k); });
    for (const CharacterKind& k : kBad)
        engine.RegisterTemplate(k.templateName, [&k] { return BuildCharacter(k); });
    for (const CharacterKind& k : kFinalBad)
        engine.RegisterTemplate(k.templateName, [&k] { return BuildCharacter(k); });
    engine.RegisterScene(kTitleScene, BuildTitle);
    engine.RegisterScene(kGameScene, BuildGame);
}

}  // namespace counter
