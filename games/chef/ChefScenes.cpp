/*
 * Builds the chef game's title and play scenes from code, together with the templates of the items
 * that fall in play. RegisterScenes hands the engine one builder per item and per scene; the item
 * table drives both the templates and the names that the game's manager spawns from. The two
 * scenes share the camera, backdrop, music, face and layered chef figure, and the animation
 * controllers are made once and shared by the Animators that use them. Within a scene the order of
 * construction matters, because later components are given pointers to objects made earlier:
 * displays first, then the manager, then the timer and player that report to it.
 */
#include "games/chef/ChefScenes.h"

#include <algorithm>
#include <memory>

#include "characters/InGameCustomSpriteController.h"
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "games/chef/AudioManagerChef.h"
#include "games/chef/CameraAspect.h"
#include "games/chef/GameManager.h"
#include "games/chef/GameTimerChef.h"
#include "games/chef/ObjectMove.h"
#include "games/chef/OpenLevel.h"
#include "games/chef/PlayerScript.h"
#include "games/chef/SetScore.h"
#include "games/chef/SpriteBurst.h"
#include "shell/GameOverKit.h"
#include "shell/GifShare.h"
#include "shell/InGameTitleController.h"
#include "shell/ScoreManager.h"
#include "shell/TitleKit.h"
#include "shell/UiKit.h"

using namespace engine;
namespace ui = shell::ui;
namespace colors = shell::ui::colors;

namespace chef {
namespace {

using ClipPtr = std::shared_ptr<const AnimationClip>;
using ControllerPtr = std::shared_ptr<const AnimatorController>;

// Sorting orders of the chef's layers, back to front. Falling items use orders from 1 up on
// the same layer, so they pass in front of the chef and land on the dish; the hands hold the
// dish on the layer above.
constexpr int kBodyOrder = -6, kFaceOrder = -5, kHeadFrameOrder = -4, kHatOrder = -3,
              kDishOrder = -2;

// The chef's frame (2 x 3 units, pivot at its centre): the face box centre and the dish.
constexpr Vec3 kFaceOffset{0, 0.45f, 0};
// The face is 5 units wide unscaled, so the factor is 0.22 and the scaled box is 1.1 units,
// reaching 0.55 either side of kFaceOffset.
constexpr float kFaceScale = 1.1f / 5.0f;  // a 500 px face at 100 px/unit into a 110 px box
constexpr Vec3 kDishOffset{0, -0.88f, 0};
// The chef's box collider: the dish and the hands, just below the face.
constexpr Vec2 kChefColliderSize{1.6f, 1.0f};
constexpr Vec2 kChefColliderOffset{0, -0.72f};  // caught food rests on the dish, clear of the face
// The figure is 3 units tall about its centre, so its lower edge is at -4.7, just inside the
// camera's lower edge at -5.
constexpr float kChefHeight = -3.2f;

// One row of the item table. The template name is the key the item is registered under and the
// string the manager spawns it by, so it must be unique. The tag decides which of the two public
// name lists the item joins, and the motion is turned into a controller by MotionController.
struct ItemKind {
    const char* templateName;
    const char* sprite;
    const char* tag;
    const char* motion;  // which animation it plays
};

// Adding a row is enough to register an item and make it spawn. The manager picks evenly among the
// rows, so with 9 foods and 4 hazards about 4 spawns in 13 are hazards; adding rows of one kind
// shifts that balance.
const ItemKind kItems[] = {
    {"ChefTomato", "chef/food_tomato.svg", "Food", "wobble"},
    {"ChefCheese", "chef/food_cheese.svg", "Food", "wobble"},
    {"ChefBurger", "chef/food_burger.svg", "Food", "wobble"},
    {"ChefDonut", "chef/food_donut.svg", "Food", "spin"},
    {"ChefCarrot", "chef/food_carrot.svg", "Food", "swing"},
    {"ChefFish", "chef/food_fish.svg", "Food", "swing"},
    {"ChefPizza", "chef/food_pizza.svg", "Food", "wobble"},
    {"ChefCupcake", "chef/food_cupcake.svg", "Food", "wobble"},
    {"ChefApple", "chef/food_apple.svg", "Food", "swing"},
    {"ChefBomb", "chef/hazard_bomb.svg", "Finish", "fuse"},
    {"ChefBoot", "chef/hazard_boot.svg", "Finish", "swing"},
    {"ChefKnife", "chef/hazard_knife.svg", "Finish", "spin"},
    {"ChefRottenFish", "chef/hazard_rotten_fish.svg", "Finish", "stink"},
};

// World art is loaded at 100 pixels per unit, which the sizes and offsets above depend on. The
// last argument is the SVG scale, the same parameter that the backdrop works out from the screen
// height.
SpritePtr WorldSprite(const std::string& asset) {
    return Sprite::Load(asset, 100, 0, 2);
}

// ---- Animations -------------------------------------------------------------------------

struct Animations {
    // These controllers have a single state named "Fall" and take no triggers.
    ControllerPtr wobble, swing, spin, fuse, stink;  // falling items
    ControllerPtr body;    // the chef's body: breathing, the catch squash, the knock-out shake
    ControllerPtr player;  // the chef as a whole: soot and a dizzy sway after a hazard
};

// The controller gets no parameters and no transitions, so nothing leads out of its one state and
// the motion runs for as long as the object does.
ControllerPtr SingleState(const std::string& state, ClipPtr clip) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState(state, std::move(clip));
    return c;
}

Animations MakeAnimations() {
    Animations a;
    // In the looping clips the last key sits at the clip's length and shows the same pose as the
    // first, so the wrap from end to start has no visible jump.
    auto wobble = std::make_shared<AnimationClip>("Wobble", 1.2f, true);
    wobble->Rotation(0, {0, 0, 0})
        .Rotation(0.3f, {0, 0, 9})
        .Rotation(0.6f, {0, 0, 0})
        .Rotation(0.9f, {0, 0, -9})
        .Rotation(1.2f, {0, 0, 0});
    wobble->Scale(0, {1, 1, 1}).Scale(0.6f, {1.06f, 0.95f, 1}).Scale(1.2f, {1, 1, 1});
    a.wobble = SingleState("Fall", wobble);

    auto swing = std::make_shared<AnimationClip>("Swing", 0.9f, true);
    swing->Rotation(0, {0, 0, -14}).Rotation(0.45f, {0, 0, 14}).Rotation(0.9f, {0, 0, -14});
    a.swing = SingleState("Fall", swing);

    auto spin = std::make_shared<AnimationClip>("Spin", 1.0f, true);
    // A full turn ends at -360 rather than 0: the orientation is the same as at the start, but the
    // angle keeps falling, so the item turns one way instead of swinging back.
    spin->Rotation(0, {0, 0, 0}).Rotation(0.5f, {0, 0, -180}).Rotation(1.0f, {0, 0, -360});
    a.spin = SingleState("Fall", spin);

    auto fuse = std::make_shared<AnimationClip>("Fuse", 0.5f, true);
    fuse->Scale(0, {1, 1, 1}).Scale(0.25f, {1.14f, 1.14f, 1}).Scale(0.5f, {1, 1, 1});
    // The tint peaks at 0.25 s together with the scale above, so the item swells and reddens as
    // one pulse, twice a second.
    fuse->Color(0, Color::white()).Color(0.25f, Color::Hex(0xFFB3B5)).Color(0.5f, Color::white());
    a.fuse = SingleState("Fall", fuse);

    auto stink = std::make_shared<AnimationClip>("Stink", 1.0f, true);
    stink->Rotation(0, {0, 0, -6}).Rotation(0.5f, {0, 0, 6}).Rotation(1.0f, {0, 0, -6});
    stink->Color(0, Color::white()).Color(0.5f, Color::Hex(0xC8F0B0)).Color(1.0f, Color::white());
    a.stink = SingleState("Fall", stink);

    auto breathe = std::make_shared<AnimationClip>("Breathe", 1.6f, true);
    breathe->Scale(0, {1, 1, 1}).Scale(0.8f, {1.015f, 1.025f, 1}).Scale(1.6f, {1, 1, 1});
    // This clip does not loop. It ends at scale 1 and position 0, the pose in which "Breathe"
    // begins, so the return to Idle is smooth.
    auto squash = std::make_shared<AnimationClip>("CatchSquash", 0.3f, false);
    squash->Scale(0, {1, 1, 1})
        .Scale(0.08f, {1.1f, 0.9f, 1})
        .Scale(0.18f, {0.95f, 1.06f, 1})
        .Scale(0.3f, {1, 1, 1});
    // The dip reaches its lowest point at 0.08 s, the same moment as the flattest scale key, so
    // the chef appears to sink under the weight of the catch.
    squash->Position(0, {0, 0, 0}).Position(0.08f, {0, -0.08f, 0}).Position(0.3f, {0, 0, 0});
    auto knocked = std::make_shared<AnimationClip>("Knocked", 0.6f, false);
    knocked->Rotation(0, {0, 0, 0})
        .Rotation(0.1f, {0, 0, -10})
        .Rotation(0.2f, {0, 0, 8})
        .Rotation(0.3f, {0, 0, -6})
        .Rotation(0.4f, {0, 0, 4})
        .Rotation(0.6f, {0, 0, 0});
    // The first key is already squashed, so the blow shows at once instead of building up. The
    // scale recovers by 0.2 s while the rotation goes on swinging with shrinking angles (-10, 8,
    // -6, 4) until 0.6 s.
    knocked->Scale(0, {1.15f, 0.85f, 1}).Scale(0.2f, {1, 1, 1});
    auto body = std::make_shared<AnimatorController>();
    // Triggers are matched by name: the strings here must equal those in the If conditions below
    // and those used by the code that fires them.
    body->AddParameter("catchFood", AnimatorController::ParamType::Trigger);
    body->AddParameter("gameover", AnimatorController::ParamType::Trigger);
    body->AddState("Idle", breathe);
    body->AddState("Catch", squash);
    body->AddState("Knocked", knocked);
    // No transition leads from "Knocked" back to "Idle", so after its 0.6 s the body does not go
    // back to breathing by itself.
    body->AddAnyStateTransition("Knocked").If("gameover");
    // ToSelf lets a second catch within 0.3 s restart the squash from its first key; without it
    // that catch would show no new squash.
    body->AddAnyStateTransition("Catch").If("catchFood").ToSelf();
    // Exit time is a fraction of the clip, so 1 means the whole 0.3 s squash plays before
    // breathing resumes.
    body->AddTransition("Catch", "Idle").ExitTime(1);
    a.body = body;

    auto sooty = std::make_shared<AnimationClip>("Sooty", 1.4f, true);
    // The key switches on a child by name. BuildChefFigure makes a child called "Sooty", inactive,
    // directly under the object that carries this Animator; renaming or moving it would break the
    // link.
    sooty->Active(0, true, "Sooty");
    sooty->Rotation(0, {0, 0, 0})
        .Rotation(0.35f, {0, 0, -5})
        .Rotation(1.05f, {0, 0, 5})
        .Rotation(1.4f, {0, 0, 0});
    auto player = std::make_shared<AnimatorController>();
    player->AddParameter("gameover", AnimatorController::ParamType::Trigger);
    // The state has no clip, so this Animator leaves the chef's pose alone until "gameover" is
    // triggered.
    player->AddState("Play", nullptr);
    player->AddState("Sooty", sooty);
    player->AddAnyStateTransition("Sooty").If("gameover");
    a.player = player;

    return a;
}

// The set is built on the first call and kept for the life of the program. Both scenes and the
// item templates therefore share the same controllers, which are held as const because a change to
// one would show on every object using it.
const Animations& Anims() {
    static const Animations a = MakeAnimations();
    return a;
}

// A name that matches none of the cases falls back to wobble, so a misspelt motion in a table
// raises no error and simply shows as the wrong movement.
ControllerPtr MotionController(const std::string& motion) {
    const Animations& a = Anims();
    if (motion == "swing") return a.swing;
    if (motion == "spin") return a.spin;
    if (motion == "fuse") return a.fuse;
    if (motion == "stink") return a.stink;
    return a.wobble;
}

// ---- Templates ----------------------------------------------------------------------------

GameObject* BuildItem(const ItemKind& kind) {
    // The sorting order is not set here, because GameManager::CreateFood assigns one to each
    // spawned copy.
    GameObject* o = NewObject(kind.templateName);
    o->tag = kind.tag;
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = WorldSprite(kind.sprite);
    auto* box = o->AddComponent<BoxCollider2D>();
    // A trigger reports overlaps without a physical response, so an item does not push the chef's
    // body when it lands on the dish.
    box->isTrigger = true;
    box->size = {0.8f, 0.8f};
    o->AddComponent<ObjectMove>();
    o->AddComponent<Animator>()->controller = MotionController(kind.motion);
    return o;
}

// ---- Shared scene pieces ------------------------------------------------------------------

void BuildCameraAndBackdrop() {
    // BuildGame finds this object by its name to add CameraAspect, so the two strings must stay
    // the same.
    GameObject* camObj = NewObject("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform().SetPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    // The orthographic size is half the view's height, so the view is 10 units tall; the 10.0 in
    // the sums below is that height.
    cam->orthographicSize = 5;
    cam->backgroundColor = Color::Hex(0xFFF4DC);

    // The backdrop covers the view whatever the screen's shape.
    const float h = static_cast<float>(std::max(Screen::height(), 1));
    // Both dimensions are raised to at least 1, which keeps the division below defined if the
    // screen reports a size of zero.
    const float w = static_cast<float>(std::max(Screen::width(), 1));
    const float viewW = 10.0f * w / h;
    // The picture measures 10.8 x 19.2 units, and the larger of the two ratios covers both
    // directions. A 1080 x 1920 screen sees 5.625 units across and both ratios give 0.521; a 1200
    // x 1600 screen sees 7.5 units, so the width wins with 0.694 and the picture overlaps the view
    // at top and bottom.
    const float scale = std::max(10.0f / 19.2f, viewW / 10.8f);
    // Detail follows the screen height: 1.1 at 1920 pixels, held at 0.5 below about 873 and at 1.5
    // above about 2618, which limits the memory the image can take.
    const float svgScale = std::clamp(h / 1920.0f * 1.1f, 0.5f, 1.5f);
    GameObject* back = NewObject("Backdrop");
    auto* bsr = back->AddComponent<SpriteRenderer>();
    bsr->sprite = Sprite::Load("chef/kitchen_backdrop.svg", 100, 0, svgScale);
    bsr->sortingLayerName = "Background";
    bsr->sortingOrder = -100;
    back->transform().SetLocalScale({scale, scale, 1});
}

// The source is returned so that the title can hand it to its mute button; the game scene ignores
// the result.
AudioSource* Music(const std::string& name, float volume) {
    auto* music = NewObject(name)->AddComponent<AudioSource>();
    music->clip = AudioClip::Load("sounds/kitchen_loop.mus");
    music->loop = true;
    music->playOnAwake = true;
    music->volume = volume;
    return music;
}

SpriteRenderer* Layer(GameObject* parent, const std::string& name, const std::string& asset,
                      int order, const std::string& layer = "Default") {
    // The layer is created at its parent's origin, so art drawn to the chef's common frame lines
    // up without an offset. The renderer is returned for the layers that do need moving, scaling
    // or hiding.
    GameObject* o = NewObject(name, &parent->transform());
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = WorldSprite(asset);
    sr->sortingLayerName = layer;
    sr->sortingOrder = order;
    return sr;
}

// Plain pointers into the scene just built, owning nothing. The title needs just the face, while
// the game also passes both Animators to PlayerScript.
struct ChefFigure {
    GameObject* root = nullptr;
    GameObject* face = nullptr;
    Animator* body = nullptr;
    Animator* player = nullptr;
};

// The chef's picture: body, face, head frame, hat, dish and hands, with soot for a hazard.
ChefFigure BuildChefFigure(GameObject* root) {
    // Two nested objects carry the Animators because the dizzy sway and the knock-out shake both
    // write rotation. On separate levels the two add up through the hierarchy, where on one object
    // they would overwrite each other. The root itself is left unanimated, so its owner can place
    // or move it freely.
    ChefFigure f;
    f.root = root;
    GameObject* visual = NewObject("PlayerAnimator", &root->transform());
    f.player = visual->AddComponent<Animator>();
    f.player->controller = Anims().player;
    GameObject* body = NewObject("BodyAnimator", &visual->transform());
    f.body = body->AddComponent<Animator>();
    f.body->controller = Anims().body;
    Layer(body, "ChefBody", "chef/chef_body.svg", kBodyOrder);
    SpriteRenderer* face = Layer(body, "CustomSprite", "common/default_face.svg", kFaceOrder);
    face->transform().SetLocalPosition(kFaceOffset);
    face->transform().SetLocalScale({kFaceScale, kFaceScale, 1});
    f.face = &face->gameObject();
    Layer(body, "ChefHeadFrame", "chef/chef_head_frame.svg", kHeadFrameOrder);
    Layer(body, "ChefHat", "chef/chef_hat.svg", kHatOrder);
    Layer(body, "Dish", "chef/dish.svg", kDishOrder)->transform().SetLocalPosition(kDishOffset);
    // Falling items get ever higher orders on the default layer, so no order there would keep the
    // hands in front of them; a separate layer does.
    Layer(body, "ChefHands", "chef/chef_hands.svg", 0, "Foreground");
    // The soot hangs from the outer object, so it sways with the chef but takes no part in the
    // body's squash, and order 1 puts it over the hands.
    SpriteRenderer* soot = Layer(visual, "Sooty", "chef/chef_sooty.svg", 1, "Foreground");
    soot->gameObject().SetActive(false);
    return f;
}

// The face supply: puts the default character's face on the chef at start.
void FaceSupply(GameObject* face) {
    auto* csc = NewObject("CustomSpriteController")
                    ->AddComponent<characters::InGameCustomSpriteController>();
    csc->CustomSprite = face;
    csc->AutoLoadSprite = true;
}

// ---- Title menu ---------------------------------------------------------------------------

void BuildTitle() {
    BuildCameraAndBackdrop();
    AudioSource* music = Music("Music", 0.5f);

    // The chef stands in the kitchen; tapping it starts the game too.
    GameObject* chefObj = NewObject("OpenLevel");
    chefObj->transform().SetPosition({0, 0.1f, 0});
    // The enlargement is applied to this intermediate object, which leaves the clickable parent at
    // scale 1.
    GameObject* pose = NewObject("Pose", &chefObj->transform());
    pose->transform().SetLocalScale({1.3f, 1.3f, 1});
    ChefFigure figure = BuildChefFigure(pose);
    auto* hit = chefObj->AddComponent<BoxCollider2D>();
    // The collider sits on the unscaled parent, so the 2 x 3 frame is multiplied by the pose's 1.3
    // here, giving 2.6 x 3.9. Changing the pose scale means changing these factors too.
    hit->size = {2.0f * 1.3f, 3.0f * 1.3f};
    chefObj->AddComponent<OpenLevel>()->levelName = kGameScene;
    FaceSupply(figure.face);

    // Food floating round the chef.
    const struct {
        const char* sprite;
        Vec2 pos;
        float scale;
        const char* motion;
    } decor[] = {
        {"chef/food_burger.svg", {-2.0f, 1.6f}, 0.9f, "wobble"},
        {"chef/food_donut.svg", {2.0f, 1.1f}, 0.8f, "spin"},
        {"chef/food_tomato.svg", {-1.9f, -0.9f}, 0.75f, "swing"},
        {"chef/food_pizza.svg", {2.0f, -1.2f}, 0.85f, "wobble"},
        {"chef/food_cupcake.svg", {-0.9f, 2.35f}, 0.6f, "swing"},
        {"chef/food_carrot.svg", {1.5f, 2.05f}, 0.6f, "wobble"},  // clear of the best's pill
    };
    for (const auto& d : decor) {
        GameObject* o = NewObject("Decor");
        o->transform().SetPosition({d.pos.x, d.pos.y, 0});
        o->transform().SetLocalScale({d.scale, d.scale, 1});
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->sprite = WorldSprite(d.sprite);
        // Order 5 draws the food over the chef's body layers, which use negative orders, but still
        // behind the hands on the foreground layer.
        sr->sortingOrder = 5;
        o->AddComponent<Animator>()->controller = MotionController(d.motion);
    }

    shell::InGameTitleController* title = ui::NavigationHub(kGameId, "HomeScene");

    GameObject* canvas = ui::Canvas("Canvas", 0);
    ui::TitleBanner(canvas, "Chef Frenzy", 92, 230);

    Text* best = ui::TextPill(canvas, "BestScore", {0.5f, 1}, {0, -420}, {620, 120},
                              "HighScoreText", "HighScore: 0", 56, {570, 90})
                     .text;
    // A three-digit best shrinks to the pill instead of running over its ends.
    best->resizeTextForBestFit = true;
    // The upper limit equals the label's own size of 56, so fitting can shrink a long score but
    // does not enlarge a short one.
    best->resizeTextMaxSize = 56;
    auto* setScore = NewObject("SetScore")->AddComponent<SetScore>();
    setScore->GameId = kGameId;
    setScore->HighScoreText = best;

    ui::PlayButton(canvas, title, {0, 520});
    ui::HintPill(canvas, "Tilt to catch food. Dodge the bombs!", 44, {0.5f, 0}, {0, 330},
                 {820, 110}, {760, 80});
    ui::HomeButton(canvas, title, {130, 130});
    ui::MuteButton(canvas, music, {-130, 130});
}

// ---- Game -----------------------------------------------------------------------------------

SpriteBurst* Burst(GameObject* parent, const std::string& name, Vec3 localPos) {
    // This only places an empty emitter under its parent, so the effect starts wherever the chef
    // is; the caller has to supply the sprites and settings.
    GameObject* o = NewObject(name, &parent->transform());
    o->transform().SetLocalPosition(localPos);
    return o->AddComponent<SpriteBurst>();
}

// Both counters sit under root, which lets GameManager hide the whole display with one call.
struct Hud {
    GameObject* root = nullptr;
    Text* score = nullptr;
    Text* timer = nullptr;
};

Hud BuildHud() {
    Hud h;
    GameObject* canvas = ui::Canvas("Canvas", 0);
    h.root = ui::Fill(canvas, "InGameUIObject");
    const ui::CounterLayout layout{{-110, 0}, {90, 90}, {45, 2}, {200, 100}};
    h.score = ui::Counter(h.root, "ScorePill", {0, 1}, {230, -110}, {360, 120}, "StarIcon",
                          ui::kStarIcon, "scoreLabel", "0", layout)
                  .text;
    // "45" is the text shown before the first timer update and matches the default
    // GameTimerChef::levelSeconds; the real value is written over it each frame.
    h.timer = ui::Counter(h.root, "TimerPill", {1, 1}, {-230, -110}, {360, 120}, "ClockIcon",
                          ui::kClockIcon, "GameTimer", "45", layout)
                  .text;
    return h;
}

struct Results {
    ui::ResultsFrame frame;
    ui::SharePieces share;
    GameObject* highScore = nullptr;
    Text* title = nullptr;
    Text* score = nullptr;
    Text* best = nullptr;
};

Results BuildResults(shell::InGameTitleController* nav) {
    Results r;
    // The panel is built first because the title, figures and navigation row are its children, and
    // the overlays go on its canvas.
    r.frame = ui::ResultsPanel({0, -30});
    GameObject* p = r.frame.panel;
    // Initial text only: GameManager::ShowResults replaces it according to how the game ended.
    r.title = ui::PanelTitle(p, "ResultTitle", "Time's up!");
    const ui::ScoreColumn figures = ui::ResultFigures(p, {215, 220}, "ScoreCaption", "Score",
                                                      "ResultScore", "0", "HighScoreText", 44);
    r.score = figures.score;
    r.best = figures.best;

    ui::NavigationRow(p, nav, {0, -330}, 250, 180);

    // The GIF of the game and its share button, over the panel.
    r.share = ui::ShareOverlay(r.frame.canvas, {0, -30}, {215, -90});

    // The new-high-score notice, starting hidden.
    r.highScore = ui::BestNotice(r.frame.canvas, "New\nbest!", {0, 790}, 360, colors::white);
    return r;
}

void BuildGame() {
    BuildCameraAndBackdrop();
    GameObject* cam = GameObject::Find("Main Camera");
    // If no object has that name the scene still loads, but without the sleep, time-scale and
    // back-key handling that CameraAspect brings.
    if (cam) cam->AddComponent<CameraAspect>();
    Music("Music", 0.45f);

    GameObject* audioObj = NewObject("AudioManagerChef");
    auto* effects = audioObj->AddComponent<AudioSource>();
    effects->playOnAwake = false;
    auto* audio = audioObj->AddComponent<AudioManagerChef>();
    audio->audioSource = effects;
    audio->soundClipCatch = AudioClip::Load("sounds/catch.sfx");
    audio->soundClipEnd = AudioClip::Load("sounds/explosion.sfx");
    audio->highScoreClip = AudioClip::Load("sounds/highscore.mus");
    audio->timeUpClip = AudioClip::Load("sounds/chef/timeup.sfx");

    shell::InGameTitleController* nav = ui::NavigationHub(kGameId);

    // The display and results exist before the manager because it stores pointers into both.
    Hud hud = BuildHud();
    Results results = BuildResults(nav);

    GameObject* scoreObj = NewObject("ScoreManager");
    auto* scores = scoreObj->AddComponent<shell::ScoreManager>();
    scores->GameId = kGameId;
    scores->HighScoreText = results.best;

    GameObject* gmObj = NewObject("GameManager");
    auto* gm = gmObj->AddComponent<GameManager>();
    // The manager receives names, not objects; each must match a template registered in
    // RegisterScenes for the spawn to find it.
    for (const ItemKind& k : kItems) gm->objects.push_back(k.templateName);
    gm->GameOverObject = results.frame.gameOver;
    gm->InGameUIObject = hud.root;
    gm->scoreManager = scores;
    gm->HighScoreTextObject = results.highScore;
    gm->audioManagerChef = audio;
    gm->gifShare = results.share.gif;
    gm->ShareUI = results.share.group;
    gm->scoreLabel = hud.score;
    gm->ResultTitleText = results.title;
    gm->ResultScoreText = results.score;

    // The timer lives on the display that is hidden at the end of the game, next to the text it
    // writes.
    auto* timer = hud.timer->gameObject().AddComponent<GameTimerChef>();
    timer->gm = gm;
    timer->timerText = hud.timer;

    // The chef: a body that slides on the counter, its collider under the face.
    GameObject* chefObj = NewObject("Player");
    chefObj->transform().SetPosition({0, kChefHeight, 0});
    auto* rb = chefObj->AddComponent<Rigidbody2D>();
    // Without gravity the body stays at the counter's height, and the drag below makes it coast to
    // a stop when nothing pushes it.
    rb->gravityScale = 0;
    rb->mass = 1;
    rb->linearDrag = 1.2f;
    rb->constraints = RigidbodyConstraints2D::FreezeRotation;
    auto* box = chefObj->AddComponent<BoxCollider2D>();
    box->size = kChefColliderSize;
    box->offset = kChefColliderOffset;
    auto* steps = chefObj->AddComponent<AudioSource>();
    steps->clip = AudioClip::Load("sounds/chef/footsteps.sfx");
    steps->loop = true;
    // The footsteps loop but do not begin with the scene, so they stay silent until something
    // plays them.
    steps->playOnAwake = false;
    steps->volume = 0.35f;
    ChefFigure figure = BuildChefFigure(chefObj);
    FaceSupply(figure.face);

    auto* player = chefObj->AddComponent<PlayerScript>();
    player->gm = gm;
    player->BodyAnimator = figure.body;
    player->PlayerAnimator = figure.player;
    player->audioManagerChef = audio;

    // The height follows the collider's offset: -0.72 + 0.3 = -0.42, inside the catching box and
    // below its top at -0.22.
    SpriteBurst* stars = Burst(chefObj, "StarParticle", {0, kChefColliderOffset.y + 0.3f, 0});
    stars->sprites = {WorldSprite("chef/catch_sparkle.svg"), WorldSprite("common/sparkle.svg"),
                      WorldSprite("common/star.svg")};
    stars->count = 9;
    stars->lifetime = 0.55f;
    stars->speed = 3.2f;
    stars->spread = 200;
    stars->startScale = 0.55f;
    stars->endScale = 0.15f;
    stars->spin = 360;
    player->StarParticle = stars;

    SpriteBurst* boom = Burst(chefObj, "BoomParticle", {0, 0.1f, 0});
    boom->mode = SpriteBurst::Mode::Frames;
    boom->sprites = {WorldSprite("chef/explosion_1.svg"), WorldSprite("chef/explosion_2.svg"),
                     WorldSprite("chef/explosion_3.svg"), WorldSprite("chef/explosion_4.svg")};
    // One sprite with no speed stays where it is and grows from 0.9 to 1.5, so the blast spreads
    // in place.
    boom->count = 1;
    boom->lifetime = 0.6f;
    boom->speed = 0;
    boom->startScale = 0.9f;
    boom->endScale = 1.5f;
    boom->sortingOrder = 20;
    player->BoomParticle = boom;

    SpriteBurst* smoke = Burst(chefObj, "SmokeParticle", {0, 0.9f, 0});
    smoke->sprites = {WorldSprite("chef/smoke_1.svg"), WorldSprite("chef/smoke_2.svg"),
                      WorldSprite("chef/smoke_3.svg")};
    smoke->count = 6;
    smoke->lifetime = 1.6f;
    smoke->speed = 0.7f;
    smoke->spread = 140;
    // The upward drift makes the puffs rise above the head while they grow to nearly three times
    // their first size.
    smoke->drift = {0, 1.1f};
    smoke->startScale = 0.35f;
    smoke->endScale = 1.0f;
    smoke->spin = 40;
    // The order is below the explosion's 20, so the blast is drawn over the smoke while both are
    // showing.
    smoke->sortingOrder = 15;
    player->SmokeParticle = smoke;
}

}  // namespace

const std::vector<std::string>& FoodTemplates() {
    // The list is built on the first call and the same vector is returned afterwards, so callers
    // may keep the reference. The tag is turned into a string so that its text is compared, not
    // its address.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const ItemKind& k : kItems)
            if (std::string(k.tag) == "Food") n.push_back(k.templateName);
        return n;
    }();
    return names;
}

const std::vector<std::string>& HazardTemplates() {
    // Built in the same way from the "Finish" rows, keeping the table's order.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const ItemKind& k : kItems)
            if (std::string(k.tag) == "Finish") n.push_back(k.templateName);
        return n;
    }();
    return names;
}

void RegisterScenes(Engine& engine) {
    // The lambda keeps a reference to the table row and runs later, which works because kItems
    // lasts as long as the program. A table local to this function would leave the reference
    // dangling.
    for (const ItemKind& k : kItems)
        engine.RegisterTemplate(k.templateName, [&k] { return BuildItem(k); });
    engine.RegisterScene(kTitleScene, BuildTitle);
    engine.RegisterScene(kGameScene, BuildGame);
}

}  // namespace chef
