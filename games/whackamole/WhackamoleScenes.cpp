/*
 * Builds the title and game scenes and the objects created during play: moles, helmet debris,
 * score popups and the start countdown. RegisterScenes hands the engine a builder for each
 * template and scene. The builders assemble objects in code and attach state machines from one
 * shared set of animations. Clips reach their targets by child path, and the controller finds some
 * children by name, so object names here are part of the contract. BuildGame creates the pieces
 * first and then wires them into the game controller's fields.
 */
#include "games/whackamole/WhackamoleScenes.h"

#include <algorithm>
#include <memory>

#include "characters/InGameCustomSpriteController.h"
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
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "games/whackamole/Level.h"
#include "games/whackamole/WAMAnimateUI.h"
#include "games/whackamole/WAMGameController.h"
#include "games/whackamole/WAMGlobalMusic.h"
#include "games/whackamole/WAMLoadLevel.h"
#include "games/whackamole/WAMMole.h"
#include "games/whackamole/WAMPlaySound.h"
#include "games/whackamole/WAMRemoveAfterTime.h"
#include "games/whackamole/WAMSelectButton.h"
#include "games/whackamole/WAMToggleSound.h"
#include "shell/GameOverKit.h"
#include "shell/GifShare.h"
#include "shell/InGameTitleController.h"
#include "shell/ScoreManager.h"
#include "shell/TitleKit.h"
#include "shell/UiKit.h"

using namespace engine;
namespace ui = shell::ui;
namespace colors = shell::ui::colors;

namespace whackamole {
namespace {

using ClipPtr = std::shared_ptr<const AnimationClip>;
using ControllerPtr = std::shared_ptr<const AnimatorController>;

// Sorting orders on the "Default" layer, back to front: a hole's dark inside, the mole (body,
// face, head frame, helmet, stars), the hole's front lip over the mole's foot, then debris.
constexpr int kHoleBackOrder = 0, kBodyOrder = 2, kFaceOrder = 3, kHeadFrameOrder = 4,
              kHelmetOrder = 5, kStarsOrder = 6, kHoleFrontOrder = 8, kDebrisOrder = 20;
// On "Foreground": the aim mark, the hammer, popups.
constexpr int kAimOrder = 10, kHammerOrder = 20, kImpactOrder = 19, kPopupOrder = 40;

// A mole's figure is drawn at this scale; its art is 1.6 x 1.8 units at 100 px a unit.
constexpr float kMoleScale = 0.75f;
// Inside the figure (unscaled units): the body's centre (its foot at 0) and the face's centre.
constexpr Vec3 kBodyCentre{0, 0.9f, 0};
constexpr Vec3 kFaceCentre{0, 1.08f, 0};
// A 500 px face (440 px across the oval) into the 88 px oval of the mole's head.
constexpr float kFaceScale = 0.2f;
// The mole's foot sits behind the hole's front lip, this far below the hole's centre.
constexpr float kFootDepth = 0.29f;
// Holes are drawn at this scale (the art is 2.4 x 1 units).
constexpr float kHoleScale = 0.75f;

// The hammer: its grip sits below right of the aim point; raised and struck angles of the
// grip (the head lands on the aim point when struck).
constexpr Vec3 kGripOffset{0.8f, -0.8f, 0};
// At 45 degrees the grip's up direction is about (-0.71, 0.71), which leads from the grip at (0.8,
// -0.8) straight to the aim point, 1.13 units away. Changing kGripOffset therefore means changing
// the struck angle too.
constexpr float kRaisedAngle = -10, kStruckAngle = 45;
constexpr float kHammerScale = 0.75f;

// Loads at 100 pixels per world unit, the ratio behind the unit sizes given above; 160 pixels of
// mole art become 1.6 units before kMoleScale.
SpritePtr WorldSprite(const std::string& asset, float svgScale = 2) {
    return Sprite::Load(asset, 100, 0, svgScale);
}

// Adds a sprite as a child object and returns its renderer; callers that need the object itself go
// through gameObject(). A null parent makes a root object. The scale applies to x and y, with z
// left at 1.
SpriteRenderer* Layer(GameObject* parent, const std::string& name, const SpritePtr& sprite,
                      int order, Vec3 localPos = {}, float scale = 1,
                      const std::string& layer = "Default") {
    GameObject* o = NewObject(name, parent ? &parent->transform() : nullptr);
    o->transform().SetLocalPosition(localPos);
    o->transform().SetLocalScale({scale, scale, 1});
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = sprite;
    sr->sortingLayerName = layer;
    sr->sortingOrder = order;
    return sr;
}

// The child starts inactive, and a clip plays the sound by activating it. A second playback needs
// the child switched off in between, so the clips that follow a sound have to turn it off. The
// name must match the path used in those clips.
AudioSource* SoundChild(GameObject* parent, const std::string& name, const std::string& clip,
                        float volume) {
    GameObject* o = NewObject(name, &parent->transform());
    auto* s = o->AddComponent<AudioSource>();
    s->clip = AudioClip::Load(clip);
    s->playOnAwake = true;  // plays each time its animation switches it on
    s->volume = volume;
    o->SetActive(false);
    return s;
}

template <class T>
void Bind(Button* b, T* target, void (T::*op)()) {
    b->onClick.Subscribe(target, op);
}

// ---- Animations -------------------------------------------------------------------------

struct Animations {
    ControllerPtr mole;    // the mole's states, named as WAMMole plays them
    ControllerPtr hammer;  // "HammerIdle" and "HammerDown"
    ControllerPtr popup;   // rises and fades
    ControllerPtr debris;  // helmet halves fly apart
    ControllerPtr readyGo;
    ControllerPtr titleMole;  // a mole on the title screen peeking out
    ClipPtr panelIntro;       // a menu card popping in (played by WAMAnimateUI)
};

// Nothing leads out of the single state, so a non-looping clip plays once, and the object's own
// removal timer or its owner deals with the end.
ControllerPtr SingleState(const std::string& state, ClipPtr clip) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState(state, std::move(clip));
    return c;
}

// Keys the mole's body scale (its foot stays in the hole) at the given times.
void BodyScale(AnimationClip& c, std::initializer_list<std::pair<float, Vec2>> keys) {
    for (const auto& [t, s] : keys) c.Scale(t, {s.x, s.y, 1}, "Body");
}

// The poses every mole state sets, so one state's leftovers never show in the next.
void MoleBase(AnimationClip& c, bool stars, bool spark, Color face = Color::white()) {
    // Call this before adding a clip's own keys: MoleWhack and MoleThud add later rotation and
    // position keys to the tracks started here. The position key repeats the foot depth that
    // BuildMoleFigure sets, because a key replaces the whole local position.
    c.Active(0, stars, "Body/Figure/Stars");
    c.Active(0, spark, "Body/Figure/Spark");
    c.Color(0, face, "Body/Figure/face");
    c.Rotation(0, {0, 0, 0}, "Body");
    c.Position(0, {0, -kFootDepth, 0}, "Body");
}

ControllerPtr MakeMoleController() {
    // Kept just above zero: the 1.35-unit figure shrinks to about 0.03 units, flat enough to
    // disappear behind the lip.
    constexpr float kDown = 0.02f;  // the body's height when it is inside the hole
    // No transition leads here and WAMMole does not play it by name; it describes the resting pose
    // of a mole before it is shown, with the body flat and the three sounds off.
    auto hidden = std::make_shared<AnimationClip>("Hidden", 0.1f, false);
    MoleBase(*hidden, false, false);
    BodyScale(*hidden, {{0, {1, kDown}}});
    hidden->Active(0, false, "PopSound").Active(0, false, "HitSound").Active(0, false, "DieSound");

    auto show = std::make_shared<AnimationClip>("MoleShow", 0.22f, false);
    MoleBase(*show, false, false);
    // Overshoots to 1.12 of full height at 0.12 s and settles at 1 by 0.22 s, which is the pose
    // MoleUp begins with, so the transition has no jump.
    BodyScale(*show, {{0, {0.8f, kDown}}, {0.12f, {0.92f, 1.12f}}, {0.22f, {1, 1}}});
    show->Active(0, true, "PopSound");

    auto up = std::make_shared<AnimationClip>("MoleUp", 1.2f, true);
    MoleBase(*up, false, false);
    // The first and last keys are equal, so the loop closes without a jerk. The sway is keyed on
    // Figure and not on Body, whose rotation MoleBase holds at zero.
    BodyScale(*up, {{0, {1, 1}}, {0.6f, {1.03f, 0.97f}}, {1.2f, {1, 1}}});
    up->Rotation(0, {0, 0, 0}, "Body/Figure")
        .Rotation(0.3f, {0, 0, 4}, "Body/Figure")
        .Rotation(0.9f, {0, 0, -4}, "Body/Figure")
        .Rotation(1.2f, {0, 0, 0}, "Body/Figure");
    // Switching the sound off here lets the next MoleHit switch it on, and so play it, again.
    up->Active(0, false, "HitSound");

    auto hit = std::make_shared<AnimationClip>("MoleHit", 0.3f, false);
    MoleBase(*hit, false, true);
    // Starts already squashed to 0.75 of the height, as the hammer is touching the mole at that
    // moment, then springs back to the MoleUp pose in 0.3 s.
    BodyScale(*hit, {{0, {1.2f, 0.75f}}, {0.1f, {0.9f, 1.1f}}, {0.3f, {1, 1}}});
    hit->Active(0.15f, false, "Body/Figure/Spark");
    hit->Active(0, true, "HitSound");

    auto hide = std::make_shared<AnimationClip>("MoleHide", 0.25f, false);
    MoleBase(*hide, false, false);
    BodyScale(*hide, {{0, {1, 1}}, {0.08f, {1.05f, 1.08f}}, {0.25f, {0.85f, kDown}}});
    // Fires when the last scale key has flattened the body. Without this event a hidden mole would
    // stay in its hole as an invisible object.
    hide->Event(0.25f, "RemoveTarget");

    // A quick mole pops up and drops back by itself.
    auto quick = std::make_shared<AnimationClip>("MoleQuick", 1.0f, false);
    MoleBase(*quick, false, false);
    // Fully up from 0.12 s to 0.72 s, which leaves about 0.6 s to hit it; it is down at 0.9 s and
    // removed at 0.95 s. WAMMole sets no timer for this kind, so these keys alone decide how long
    // it stays.
    BodyScale(*quick, {{0, {0.8f, kDown}},
                       {0.07f, {0.9f, 1.15f}},
                       {0.12f, {1, 1}},
                       {0.72f, {1, 1}},
                       {0.78f, {1.05f, 1.08f}},
                       {0.9f, {0.85f, kDown}}});
    quick->Active(0, true, "PopSound");
    quick->Event(0.95f, "RemoveTarget");

    // Three ways to go down, each ending in RemoveTarget.
    const Color dazed = Color::Hex(0xD8D2E8);
    auto smack = std::make_shared<AnimationClip>("MoleSmack", 0.75f, false);
    MoleBase(*smack, true, true, dazed);
    // Flattens the mole to half height at once, holds it near 0.6, and sinks it by 0.7 s, just
    // before the removal at 0.75 s. The three death clips share this timing for the sinking and
    // the removal.
    BodyScale(
        *smack,
        {{0, {1.35f, 0.5f}}, {0.08f, {1.25f, 0.55f}}, {0.45f, {1.2f, 0.6f}}, {0.7f, {1, kDown}}});
    smack->Active(0.15f, false, "Body/Figure/Spark");
    smack->Active(0, true, "DieSound");
    smack->Event(0.75f, "RemoveTarget");

    auto whack = std::make_shared<AnimationClip>("MoleWhack", 0.75f, false);
    MoleBase(*whack, true, true, dazed);
    // Knocks the body 28 degrees over, lets it rock back to 18 and settle at 22. The pivot is the
    // mole's foot, so the base stays in the hole while the head swings.
    whack->Rotation(0, {0, 0, 0}, "Body")
        .Rotation(0.08f, {0, 0, -28}, "Body")
        .Rotation(0.2f, {0, 0, -18}, "Body")
        .Rotation(0.45f, {0, 0, -22}, "Body");
    BodyScale(*whack, {{0, {1.1f, 0.9f}}, {0.45f, {1, 0.95f}}, {0.7f, {0.9f, kDown}}});
    whack->Active(0.15f, false, "Body/Figure/Spark");
    whack->Active(0, true, "DieSound");
    whack->Event(0.75f, "RemoveTarget");

    auto thud = std::make_shared<AnimationClip>("MoleThud", 0.75f, false);
    MoleBase(*thud, true, true, dazed);
    BodyScale(*thud, {{0, {0.8f, 1.2f}},
                      {0.06f, {1.25f, 0.7f}},
                      {0.14f, {0.95f, 1.05f}},
                      {0.45f, {1, 0.9f}},
                      {0.7f, {0.9f, kDown}}});
    // A sideways shake that dies out: 0.06 left, 0.06 right, 0.04 left, then back to the middle at
    // 0.18 s. Each key repeats the foot depth, or the mole would rise out of the hole during the
    // shake.
    thud->Position(0.06f, {-0.06f, -kFootDepth, 0}, "Body")
        .Position(0.1f, {0.06f, -kFootDepth, 0}, "Body")
        .Position(0.14f, {-0.04f, -kFootDepth, 0}, "Body")
        .Position(0.18f, {0, -kFootDepth, 0}, "Body");
    thud->Active(0.15f, false, "Body/Figure/Spark");
    thud->Active(0, true, "DieSound");
    thud->Event(0.75f, "RemoveTarget");

    auto c = std::make_shared<AnimatorController>();
    c->AddState("Hidden", hidden);
    c->AddState("MoleShow", show);
    c->AddState("MoleUp", up);
    c->AddState("MoleHit", hit);
    c->AddState("MoleHide", hide);
    c->AddState("MoleQuick", quick);
    c->AddState("MoleSmack", smack);
    c->AddState("MoleWhack", whack);
    c->AddState("MoleThud", thud);
    // Showing and being hit are the two states that flow back to MoleUp at the end of their clip.
    // Hiding, the quick mole and the deaths have no way out, since their event destroys the
    // object.
    c->AddTransition("MoleShow", "MoleUp").ExitTime(1);
    c->AddTransition("MoleHit", "MoleUp").ExitTime(1);
    return c;
}

ControllerPtr MakeHammerController() {
    auto idle = std::make_shared<AnimationClip>("HammerIdle", 1.6f, true);
    // A slow bob between -10 and -14 degrees, ending where it began so that the loop is smooth.
    idle->Rotation(0, {0, 0, kRaisedAngle}, "Pivot")
        .Rotation(0.8f, {0, 0, kRaisedAngle - 4}, "Pivot")
        .Rotation(1.6f, {0, 0, kRaisedAngle}, "Pivot");
    // Clears what a strike leaves switched on. Swoosh and Impact are still active when HammerDown
    // ends, and a later strike can restart them only after they have been off.
    idle->Active(0, false, "Head").Active(0, false, "Impact").Active(0, false, "Swoosh");
    idle->Scale(0, {1, 1, 1}, "Aim");

    // The strike: the head comes down on the aim point; its trigger is live while it is
    // down, then the hammer swings back up.
    auto down = std::make_shared<AnimationClip>("HammerDown", 0.3f, false);
    // Jumps to a wound-back -22 degrees, passes the target at 49 by 0.06 s, rests at 45 until 0.17
    // s and returns to -10, the first angle of HammerIdle.
    down->Rotation(0, {0, 0, kRaisedAngle - 12}, "Pivot")
        .Rotation(0.06f, {0, 0, kStruckAngle + 4}, "Pivot")
        .Rotation(0.09f, {0, 0, kStruckAngle}, "Pivot")
        .Rotation(0.17f, {0, 0, kStruckAngle}, "Pivot")
        .Rotation(0.3f, {0, 0, kRaisedAngle}, "Pivot");
    // The head can touch moles for 0.12 s, from 0.05 s to 0.17 s, which covers the blow and the
    // rest but not the swing back. Widening this window would let the rising or moving hammer
    // score.
    down->Active(0, false, "Head").Active(0.05f, true, "Head").Active(0.17f, false, "Head");
    down->Active(0, true, "Swoosh");
    // The dust appears at 0.06 s, when the hammer reaches its lowest angle, then grows and fades
    // to clear by the clip's end, so HammerIdle can switch it off unseen.
    down->Active(0, false, "Impact").Active(0.06f, true, "Impact");
    down->Scale(0.06f, {0.5f, 0.5f, 1}, "Impact")
        .Scale(0.14f, {1.15f, 1.15f, 1}, "Impact")
        .Scale(0.3f, {1.3f, 1.3f, 1}, "Impact");
    down->Color(0.06f, Color::white(), "Impact").Color(0.3f, Color(1, 1, 1, 0), "Impact");
    // The aim ring contracts to 0.7 on impact and recovers, as feedback at the point that was
    // struck.
    down->Scale(0, {1, 1, 1}, "Aim")
        .Scale(0.06f, {0.7f, 0.7f, 1}, "Aim")
        .Scale(0.3f, {1, 1, 1}, "Aim");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("HammerIdle", idle);
    c->AddState("HammerDown", down);
    c->AddTransition("HammerDown", "HammerIdle").ExitTime(1);
    return c;
}

Animations MakeAnimations() {
    Animations a;
    a.mole = MakeMoleController();
    a.hammer = MakeHammerController();

    auto rise = std::make_shared<AnimationClip>("Rise", 1.0f, false);
    for (const char* path : {"Back", "Text"}) {
        rise->Position(0, {0, 0, 0}, path).Position(1.0f, {0, 0.9f, 0}, path);
        // Scale keys replace the local scale given in BuildBonusEffect, so the badge's 0.85 has to
        // be multiplied in here: its keys become 0.34, 1.02 and 0.85, while the text gets 0.4, 1.2
        // and 1.
        const float k = std::string(path) == "Back" ? 0.85f : 1.0f;  // the badge's own size
        rise->Scale(0, {0.4f * k, 0.4f * k, 1}, path)
            .Scale(0.12f, {1.2f * k, 1.2f * k, 1}, path)
            .Scale(0.25f, {k, k, 1}, path);
    }
    // Both parts stay solid until 0.6 s and are clear at 1.0 s, the moment WAMRemoveAfterTime is
    // set to remove the popup. The text needs its own keys because its colour is ink and not
    // white.
    rise->Color(0.6f, Color::white(), "Back").Color(1.0f, Color(1, 1, 1, 0), "Back");
    rise->Color(0.6f, colors::ink, "Text").Color(1.0f, colors::ink.WithAlpha(0), "Text");
    a.popup = SingleState("Rise", rise);

    auto fly = std::make_shared<AnimationClip>("Fly", 0.8f, false);
    // The halves start 0.2 units to either side, rise while parting until 0.25 s, and then fall
    // below their starting height, which reads as a thrown arc.
    fly->Position(0, {-0.2f, 0, 0}, "Left")
        .Position(0.25f, {-0.8f, 0.35f, 0}, "Left")
        .Position(0.8f, {-1.2f, -0.9f, 0}, "Left");
    fly->Rotation(0, {0, 0, 0}, "Left").Rotation(0.8f, {0, 0, 140}, "Left");
    fly->Position(0, {0.2f, 0, 0}, "Right")
        .Position(0.25f, {0.8f, 0.4f, 0}, "Right")
        .Position(0.8f, {1.2f, -0.8f, 0}, "Right");
    fly->Rotation(0, {0, 0, 0}, "Right").Rotation(0.8f, {0, 0, -150}, "Right");
    for (const char* path : {"Left", "Right"})
        fly->Color(0.5f, Color::white(), path).Color(0.8f, Color(1, 1, 1, 0), path);
    a.debris = SingleState("Fly", fly);

    auto readyGo = std::make_shared<AnimationClip>("ReadyGo", 1.4f, false);
    // Ready gives way to Go at 0.75 s, and GoSound switches on at the same moment. The three keys
    // at that time have to move together if the countdown's pace changes.
    readyGo->Active(0, true, "Ready").Active(0.75f, false, "Ready");
    readyGo->Scale(0, {0.3f, 0.3f, 1}, "Ready")
        .Scale(0.15f, {1.15f, 1.15f, 1}, "Ready")
        .Scale(0.3f, {1, 1, 1}, "Ready");
    readyGo->Active(0, false, "Go").Active(0.75f, true, "Go");
    readyGo->Scale(0.75f, {0.3f, 0.3f, 1}, "Go")
        .Scale(0.9f, {1.3f, 1.3f, 1}, "Go")
        .Scale(1.05f, {1, 1, 1}, "Go")
        .Scale(1.4f, {1.1f, 1.1f, 1}, "Go");
    readyGo->Rotation(0.75f, {0, 0, -20}, "Go/Burst").Rotation(1.4f, {0, 0, 20}, "Go/Burst");
    readyGo->Active(0, false, "GoSound").Active(0.75f, true, "GoSound");
    a.readyGo = SingleState("ReadyGo", readyGo);

    auto peek = std::make_shared<AnimationClip>("Peek", 3.0f, true);
    // Keeps the body near full height throughout, since the title moles watch and do not hide;
    // this clip has no event and loops.
    BodyScale(*peek, {{0, {1, 1}},
                      {0.8f, {1.03f, 0.96f}},
                      {1.6f, {1, 1}},
                      {2.2f, {1.04f, 0.95f}},
                      {3.0f, {1, 1}}});
    peek->Rotation(0, {0, 0, 0}, "Body/Figure")
        .Rotation(0.75f, {0, 0, 6}, "Body/Figure")
        .Rotation(2.25f, {0, 0, -6}, "Body/Figure")
        .Rotation(3.0f, {0, 0, 0}, "Body/Figure");
    a.titleMole = SingleState("Peek", peek);

    auto intro = std::make_shared<AnimationClip>("PanelIntro", 0.3f, false);
    // The keys carry no path and so scale the animated object itself: from 0.6, past full size to
    // 1.06, then to 1.
    intro->Scale(0, {0.6f, 0.6f, 1}).Scale(0.18f, {1.06f, 1.06f, 1}).Scale(0.3f, {1, 1, 1});
    a.panelIntro = intro;
    return a;
}

// Built on first use and kept for the program's life, so the moles and effects share the same
// clips and controllers instead of building their own each time one is created.
const Animations& Anims() {
    static const Animations a = MakeAnimations();
    return a;
}

// ---- Templates ----------------------------------------------------------------------------

struct MoleKind {
    const char* templateName;
    const char* body;
    // Multiplies the points of a hit; the devil's -1 makes a hit cost time instead.
    int bonusMultiplier;
    const char* dieSound;
};

// RegisterScenes keeps references to these entries, so the array must outlive the registered
// builders; as a namespace-scope constant it does. BuildTitle also picks entries by index, so
// reordering them changes which moles the title shows.
const MoleKind kMoleKinds[] = {
    {kMolePlain, "whackamole/mole_body.svg", 1, "sounds/whackamole/thud.sfx"},
    {kMoleGold, "whackamole/mole_body_quick.svg", 2, "sounds/whackamole/thud.sfx"},
    {kMoleDevil, "whackamole/mole_body_bad.svg", -1, "sounds/whackamole/timecost.sfx"},
};

// The figure of a mole: body, face, head frame, helmet, the hit spark and dizzy stars, in a
// "Body" whose origin is the mole's foot.
struct MoleFigure {
    GameObject* body = nullptr;
    GameObject* face = nullptr;
    GameObject* helmet = nullptr;
};

// Shared by the playing moles and the title moles. The names Body, Figure, face, Stars and Spark
// are the paths the clips key, so renaming a child cuts it off from its animation.
MoleFigure BuildMoleFigure(GameObject* root, const std::string& bodyArt) {
    MoleFigure f;
    f.body = NewObject("Body", &root->transform());
    f.body->transform().SetLocalPosition({0, -kFootDepth, 0});
    GameObject* figure = NewObject("Figure", &f.body->transform());
    // The art scale sits on Figure because the clips overwrite Body's scale; on Body it would be
    // lost with the first scale key.
    figure->transform().SetLocalScale({kMoleScale, kMoleScale, 1});
    Layer(figure, "MoleBody", WorldSprite(bodyArt), kBodyOrder, kBodyCentre);
    f.face = &Layer(figure, "face", WorldSprite("common/default_face.svg", 0.5f), kFaceOrder,
                    kFaceCentre, kFaceScale)
                  ->gameObject();
    Layer(figure, "HeadFrame", WorldSprite("whackamole/mole_head_frame.svg"), kHeadFrameOrder,
          kBodyCentre);
    f.helmet =
        &Layer(figure, "helmet", WorldSprite("whackamole/helmet.svg"), kHelmetOrder, kBodyCentre)
             ->gameObject();
    // Off by default; WAMMole::Show turns it on for a helmet mole, and Die reads this active state
    // to decide whether to create debris.
    f.helmet->SetActive(false);
    SpriteRenderer* spark = Layer(figure, "Spark", WorldSprite("whackamole/star_burst.svg"),
                                  kStarsOrder, {0, 1.55f, 0}, 0.8f);
    spark->gameObject().SetActive(false);
    GameObject* stars = NewObject("Stars", &figure->transform());
    // In unscaled units, so the stars float just above the 1.8-unit art; on screen this is about
    // 1.46 units above the foot.
    stars->transform().SetLocalPosition({0, 1.95f, 0});
    const SpritePtr star = WorldSprite("whackamole/hit_star.svg");
    const Vec3 spots[] = {{-0.55f, 0, 0}, {0, 0.18f, 0}, {0.55f, 0, 0}};
    for (const Vec3& p : spots) Layer(stars, "Star", star, kStarsOrder, p, 0.9f);
    stars->SetActive(false);
    return f;
}

GameObject* BuildMole(const MoleKind& kind) {
    GameObject* root = NewObject(kind.templateName);
    MoleFigure f = BuildMoleFigure(root, kind.body);
    // What the hammer's head can touch: the mole above the hole.
    auto* box = root->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    // Covers y from -0.375 to 0.875 around the mole's origin. The box is on the root and not on
    // Body, so the squash and stretch of the clips do not change what the hammer can hit.
    box->size = {1.25f, 1.25f};
    box->offset = {0, 0.25f};
    SoundChild(root, "PopSound", "sounds/whackamole/pop.sfx", 0.55f);
    SoundChild(root, "HitSound", "sounds/whackamole/clank.sfx", 0.8f);
    SoundChild(root, "DieSound", kind.dieSound, 0.7f);
    // Each mole has its own Animator, while the controller behind it is the shared one.
    root->AddComponent<Animator>()->controller = Anims().mole;
    auto* mole = root->AddComponent<WAMMole>();
    mole->face = f.face;
    // Without these references the mole would still run, but Show and Die would skip the helmet.
    mole->helmet = f.helmet;
    mole->brokenHelmet = kHelmetDebris;
    mole->bonusMultiplier = kind.bonusMultiplier;
    return root;
}

GameObject* BuildHelmetDebris() {
    GameObject* root = NewObject(kHelmetDebris);
    // Both halves are placed at the centre, and the Fly clip moves them apart. That clip has no
    // scale keys, so the 0.85 set here holds.
    Layer(root, "Left", WorldSprite("whackamole/helmet_broken_1.svg"), kDebrisOrder, {}, 0.85f);
    Layer(root, "Right", WorldSprite("whackamole/helmet_broken_2.svg"), kDebrisOrder, {}, 0.85f);
    root->AddComponent<Animator>()->controller = Anims().debris;
    auto* sound = root->AddComponent<WAMPlaySound>();
    sound->sound = AudioClip::Load("sounds/whackamole/clank.sfx");
    // Equals the length of the Fly clip, by whose end the halves have faded out.
    root->AddComponent<WAMRemoveAfterTime>()->removeAfterTime = 0.8f;
    return root;
}

// World-space text on the Foreground layer, drawn over the moles and holes; callers pass an order
// one above the badge or burst behind it.
TextMesh* WorldText(GameObject* parent, const std::string& name, const std::string& text,
                    float size, Color color, int order) {
    GameObject* o = NewObject(name, &parent->transform());
    auto* tm = o->AddComponent<TextMesh>();
    tm->text = text;
    tm->characterSize = size;
    tm->color = color;
    tm->sortingLayerName = "Foreground";
    tm->sortingOrder = order;
    return tm;
}

// The popup: a pale badge with the points (or "-3 Secs!", or the level's extra time), rising
// and fading; it plays the hit's knock on the game's sound source.
GameObject* BuildBonusEffect() {
    GameObject* root = NewObject(kBonusEffect);
    Layer(root, "Back", WorldSprite("whackamole/popup_burst.svg"), kPopupOrder, {}, 0.85f,
          "Foreground");
    // The controller replaces this wording through the child's name, Text, which the Rise clip
    // uses as well.
    WorldText(root, "Text", "+10", 0.27f, colors::ink, kPopupOrder + 1);
    root->AddComponent<Animator>()->controller = Anims().popup;
    auto* sound = root->AddComponent<WAMPlaySound>();
    sound->sound = AudioClip::Load("sounds/whackamole/bonk.sfx");
    root->AddComponent<WAMRemoveAfterTime>()->removeAfterTime = 1.0f;
    return root;
}

GameObject* BuildReadyGo() {
    GameObject* root = NewObject(kReadyGoEffect);
    // A little above the middle of the view, which spans y from -5 to 5.
    root->transform().SetPosition({0, 0.6f, 0});
    GameObject* ready = NewObject("Ready", &root->transform());
    Layer(ready, "Back", WorldSprite("whackamole/popup_burst.svg"), kPopupOrder, {}, 1.25f,
          "Foreground");
    WorldText(ready, "Label", "Ready?", 0.48f, colors::ink, kPopupOrder + 1);
    GameObject* go = NewObject("Go", &root->transform());
    Layer(go, "Burst", WorldSprite("whackamole/star_burst.svg"), kPopupOrder, {}, 1.3f,
          "Foreground");
    WorldText(go, "Label", "GO!", 0.62f, colors::red, kPopupOrder + 1);
    // Starts hidden so that both words do not show together before the clip's first keys apply.
    go->SetActive(false);
    SoundChild(root, "GoSound", "sounds/countdown_go.sfx", 0.8f);
    root->AddComponent<Animator>()->controller = Anims().readyGo;
    auto* sound = root->AddComponent<WAMPlaySound>();
    sound->sound = AudioClip::Load("sounds/countdown.sfx");
    // Equal ends remove the random variation, so the countdown sound plays at its natural pitch.
    sound->pitchRange = {1, 1};
    // The clip runs for 1.4 s, and the extra 0.05 s keeps its last pose from being cut off.
    root->AddComponent<WAMRemoveAfterTime>()->removeAfterTime = 1.45f;
    return root;
}

// ---- Shared scene pieces ------------------------------------------------------------------

void BuildCameraAndBackdrop() {
    GameObject* camObj = NewObject("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform().SetPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    // Half the view's height, so the camera shows 10 units from top to bottom; the backdrop sums
    // below depend on it.
    cam->orthographicSize = 5;
    cam->backgroundColor = colors::green;

    // The field covers the view whatever the screen's shape, its horizon kept near the top.
    const float h = static_cast<float>(std::max(Screen::height(), 1));
    // At least 1, like the height, so that the division below cannot be by zero.
    const float w = static_cast<float>(std::max(Screen::width(), 1));
    const float viewW = 10.0f * w / h;
    // The picture is 10.8 by 19.2 units, and the larger ratio wins so that it covers both
    // directions. On a 1080 x 1920 screen both come to about 0.52; on 1920 x 1080 the view is 17.8
    // units wide and the width decides, giving about 1.65.
    const float scale = std::max(10.0f / 19.2f, viewW / 10.8f);
    // Detail follows the screen's height with a tenth to spare: 1.1 at 1920 pixels, 0.55 at 960.
    // The limits keep small screens from a coarse picture and large ones from an oversized
    // texture.
    const float svgScale = std::clamp(h / 1920.0f * 1.1f, 0.5f, 1.5f);
    GameObject* back = NewObject("Backdrop");
    auto* sr = back->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Load("whackamole/field_backdrop.svg", 100, 0, svgScale);
    sr->sortingLayerName = "Background";
    sr->sortingOrder = -100;
    back->transform().SetLocalScale({scale, scale, 1});
    // Pins the top edge to y = 5 at any scale, as half the picture's height is 9.6 x scale. At
    // 0.52 the centre is at 0; at 1.65 it drops to about -10.8 and the excess hangs below the
    // view.
    back->transform().SetPosition({0, 5 - 9.6f * scale, 0});
}

// The one music object of the game's two scenes (see WAMGlobalMusic).
void BuildMusic() {
    GameObject* o = NewObject("Music");
    // Both WAMGlobalMusic, when it looks for an older copy, and the sound button find the object
    // by this tag.
    o->tag = "Music";
    auto* music = o->AddComponent<AudioSource>();
    music->clip = AudioClip::Load("sounds/whackamole/meadow_loop.mus");
    music->loop = true;
    music->playOnAwake = true;
    music->volume = 1;  // the sound button switches between 1 and 0; the loop itself is soft
    auto* global = o->AddComponent<WAMGlobalMusic>();
    // Each of the two scenes builds its own music object, and the newer one withdraws in Awake.
    // Leaving a scene name out of this list would stop the music when that scene loads.
    global->scenes = {kTitleScene, kGameScene};
}

// A hole in the lawn: its dark inside behind the moles and its lip in front of their feet.
GameObject* BuildHole(const std::string& name, Vec3 pos) {
    GameObject* hole = NewObject(name);
    hole->transform().SetPosition(pos);
    const SpritePtr back = WorldSprite("whackamole/hole_back.svg");
    const SpritePtr front = WorldSprite("whackamole/hole_front.svg");
    // Back and front use orders 0 and 8, which leaves room between them for the mole's parts at 2
    // to 6. That is what makes a mole look as if it stands inside the hole.
    Layer(hole, "HoleBack", back, kHoleBackOrder, {}, kHoleScale);
    Layer(hole, "HoleFront", front, kHoleFrontOrder, {}, kHoleScale);
    return hole;
}

Vec3 HolePosition(int index) {
    // Counts along a row first, then moves down. Column 1 lands at x = 0 and column 0 one spacing
    // to its left, so the grid is centred for three columns.
    const int row = index / kHoleColumns, col = index % kHoleColumns;
    return {(static_cast<float>(col) - 1) * kHoleSpacingX,
            kTopHoleY - static_cast<float>(row) * kHoleSpacingY, 0};
}

// The game's sound button: the music's volume on or off, kept under "SoundVolume".
void SoundButton(GameObject* parent, Vec2 anchor, Vec2 pos, float diameter) {
    Button* b = ui::IconButton(parent, "ToggleSound", "ui/icon_sound_on.svg", {}, diameter);
    ui::Anchor(&b->gameObject(), anchor, pos);
    auto* toggle = b->gameObject().AddComponent<WAMToggleSound>();
    // Replaces the component's default tag, which does not match the music object. Title and pause
    // menu both keep the default preference key, so a choice made on one shows on the other.
    toggle->soundObjectTag = "Music";
    Bind(b, toggle, &WAMToggleSound::ToggleSound);
}

// A menu button that changes scene through WAMLoadLevel.
WAMLoadLevel* LoadButton(Button* b, const std::string& level) {
    // Returns the component unbound: the caller picks LoadLevel or RestartLevel through Bind. The
    // click is heard because both scenes have an object tagged GameController with an audio
    // source.
    auto* load = b->gameObject().AddComponent<WAMLoadLevel>();
    load->levelName = level;
    load->loadDelay = 0.3f;
    load->soundLoad = AudioClip::Load("sounds/click.sfx");
    return load;
}

// ---- Title menu ---------------------------------------------------------------------------

void BuildTitle() {
    BuildCameraAndBackdrop();
    BuildMusic();
    // There is no game to control on the title screen; this object exists so that the menu's click
    // has a tagged audio source to play on.
    GameObject* sound = NewObject("GameController");
    sound->tag = "GameController";
    sound->AddComponent<AudioSource>()->playOnAwake = false;

    // Three moles peek from their holes; the middle one wears the player's face.
    GameObject* faceHolder = nullptr;
    for (int i = 0; i < 3; ++i) {
        // The outer holes are at y = -0.9 and the middle one half a unit lower, which brings the
        // mole with the player's face to the front.
        const Vec3 pos{(static_cast<float>(i) - 1) * kHoleSpacingX, -0.9f - (i == 1 ? 0.5f : 0), 0};
        GameObject* hole = BuildHole("Hole", pos);
        GameObject* mole = NewObject("TitleMole", &hole->transform());
        // Maps left, middle and right to entries 1, 0 and 2: golden, plain and devil.
        MoleFigure f = BuildMoleFigure(mole, kMoleKinds[i == 1 ? 0 : (i == 0 ? 1 : 2)].body);
        f.body->transform().SetLocalScale({1, 1, 1});
        if (i == 2) f.helmet->SetActive(true);
        // No WAMMole and no collider here, so these figures animate but cannot be hit or removed.
        mole->AddComponent<Animator>()->controller = Anims().titleMole;
        if (i == 1) faceHolder = f.face;
    }
    auto* csc = NewObject("CustomSpriteController")
                    ->AddComponent<characters::InGameCustomSpriteController>();
    csc->CustomSprite = faceHolder;
    csc->AutoLoadSprite = true;

    // The hammer, raised over the middle mole.
    GameObject* hammer = NewObject("TitleHammer");
    hammer->transform().SetPosition({1.0f, 0.9f, 0});
    hammer->transform().SetLocalEulerAngles({0, 0, 25});
    Layer(hammer, "HammerSprite", WorldSprite("whackamole/hammer.svg"), kHammerOrder, {}, 1.0f,
          "Foreground");

    shell::InGameTitleController* title = ui::NavigationHub(kGameId, "HomeScene");

    GameObject* canvas = ui::Canvas("Canvas", 0);
    // Wide enough for the long name, which ran up to the ribbon's folds.
    ui::TitleBanner(canvas, "Whack-a-Mole", 76, 230, {1000, 250}, {720, 120});

    // The best score, read from the preference store when the menu is built.
    const int best = PlayerPrefs::GetInt(shell::ScoreManager::Key(kGameId), 0);
    // The stored value defaults to 0, so a player without a score, or with a best of 0, sees "No
    // best yet".
    ui::Counter(canvas, "BestScore", {0.5f, 1}, {0, -420}, {600, 120}, "StarIcon", ui::kStarIcon,
                "HighScoreText", best > 0 ? "Best: " + std::to_string(best) : "No best yet",
                {{-230, 0}, {86, 86}, {40, 0}, {460, 90}, 56});

    Button* play =
        ui::TextButton(canvas, "LoadLevel", "Play", {}, {620, 190}, ui::ButtonStyle::Primary, 84);
    ui::Anchor(&play->gameObject(), {0.5f, 0}, {0, 520});
    // LoadButton attaches the loader to the button and returns it, so one line both creates and
    // binds it.
    Bind(play, LoadButton(play, kGameScene), &WAMLoadLevel::LoadLevel);

    ui::HintPill(canvas, "Drag the hammer, lift to whack!", 46, {0.5f, 0}, {0, 330}, {900, 110},
                 {860, 80});
    ui::HomeButton(canvas, title, {130, 130});
    SoundButton(canvas, {1, 0}, {-130, 130}, 150);
}

// ---- Game -----------------------------------------------------------------------------------

const std::vector<Level>& Levels() {
    // Thresholds are total scores; each level adds time and allows more moles a wave.
    static const std::vector<Level> levels = {
        {100, 5, 2}, {250, 5, 3}, {450, 5, 3}, {700, 4, 4}, {1000, 4, 4}, {1400, 3, 5},
    };
    return levels;
}

struct Hud {
    GameObject* gameCanvas = nullptr;
    GameObject* progress = nullptr;
    Text* time = nullptr;
    Text* score = nullptr;
    Button* pause = nullptr;
};

Hud BuildHud() {
    Hud h;
    h.gameCanvas = ui::Canvas("gameCanvas", 0);
    // One layout for both pills, so the icon and number line up the same way in the time and score
    // counters.
    const ui::CounterLayout counter{{-105, 0}, {90, 90}, {45, 2}, {200, 100}};
    h.time = ui::Counter(h.gameCanvas, "TimePill", {0, 0}, {220, 100}, {340, 120}, "ClockIcon",
                         ui::kClockIcon, "timeText", "35", counter)
                 .text;
    h.score = ui::Counter(h.gameCanvas, "ScorePill", {1, 0}, {-220, 100}, {340, 120}, "StarIcon",
                          ui::kStarIcon, "scoreText", "0", counter)
                  .text;

    // The level badge and the bar that fills towards the next level.
    h.progress = ui::Group(h.gameCanvas, "progressCanvas", {}, {820, 110});
    ui::Anchor(h.progress, {0.5f, 1}, {-70, -110});
    ui::Pill(h.progress, "BarBack", {0.5f, 0.5f}, {40, 0}, {620, 76});
    Image* fill =
        ui::Picture(h.progress, "BarFill", "whackamole/progress_fill.svg", {40, 0}, {600, 56});
    fill->preserveAspect = false;
    // A horizontal fill shows a fraction of the picture instead of resizing it. It starts empty,
    // and the controller raises it as the score nears the next level.
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0;
    ui::Picture(h.progress, "Badge", "whackamole/level_badge.svg", {-300, 0}, {140, 140});
    ui::Label(h.progress, "Caption", "LEVEL", 24, {-300, 36}, {120, 36}, colors::white);
    // The controller writes the level number to the child named Text, so the caption above it must
    // keep a different name.
    ui::Label(h.progress, "Text", "1", 58, {-300, -12}, {120, 70}, colors::white);

    h.pause = ui::IconButton(h.gameCanvas, "OnClickPause", "ui/icon_pause.svg", {}, 130);
    ui::Anchor(&h.pause->gameObject(), {1, 1}, {-100, -110});
    return h;
}

GameObject* BuildPause(WAMGameController* gc) {
    GameObject* canvas = ui::Canvas("pauseCanvas", 20);
    ui::Fill(canvas, "Veil", colors::veil);
    Image* card = ui::Card(canvas, "Card", {0, 0}, {820, 1000});
    GameObject* c = &card->gameObject();
    ui::Picture(c, "Ribbon", "ui/ribbon.svg", {0, 470}, {760, 210});
    ui::Label(c, "Title", "Paused", 76, {0, 480}, {520, 110});
    Button* resume =
        ui::TextButton(c, "Unpause", "Resume", {0, 220}, {560, 160}, ui::ButtonStyle::Primary, 64);
    // Resume goes straight to the controller, while Restart and Menu go through WAMLoadLevel,
    // whose Begin sets the time scale back to 1 before it waits out the delay.
    Bind(resume, gc, &WAMGameController::Unpause);
    Button* restart = ui::TextButton(c, "RestartLevel", "Restart", {0, 20}, {560, 160},
                                     ui::ButtonStyle::Secondary, 64);
    // RestartLevel reloads the active scene and ignores the scene name passed here.
    Bind(restart, LoadButton(restart, kGameScene), &WAMLoadLevel::RestartLevel);
    Button* menu =
        ui::TextButton(c, "LoadLevel", "Menu", {0, -180}, {560, 160}, ui::ButtonStyle::Danger, 64);
    Bind(menu, LoadButton(menu, kTitleScene), &WAMLoadLevel::LoadLevel);
    GameObject* soundRow = ui::Group(c, "SoundRow", {0, -370}, {600, 150});
    SoundButton(soundRow, {0.5f, 0.5f}, {-110, 0}, 130);
    ui::Label(soundRow, "SoundCaption", "Music", 52, {90, 0}, {260, 80});

    // Attached to the card and not to the canvas, so the veil behind it stays at full size while
    // the card pops in.
    auto* intro = c->AddComponent<WAMAnimateUI>();
    intro->introAnimation = Anims().panelIntro;
    // Lives on the canvas, so each time the pause screen is enabled Resume becomes the selected
    // control again.
    canvas->AddComponent<WAMSelectButton>()->selectedButton = &resume->gameObject();
    return canvas;
}

// Score and best lines of a final canvas, under its child "Base".
void ScoreLines(GameObject* base, Vec2 at, float width, int fontSize) {
    // Long scores shrink to the width instead of running over the card's edge.
    Text* score =
        ui::Label(base, "TextScore", "SCORE 0", fontSize, at, {width, 110}, colors::orange);
    score->resizeTextForBestFit = true;
    score->resizeTextMaxSize = fontSize;
    // The multiplication comes first, so the whole-number division keeps two thirds: 60 gives 40
    // and 72 gives 48. The line sits one and a half font sizes below the score; from y = 330 at
    // size 60 that is 240.
    Text* best = ui::Label(base, "TextHighScore", "HIGH SCORE 0", fontSize * 2 / 3,
                           {at.x, at.y - fontSize * 1.5f}, {width, 80});
    best->resizeTextForBestFit = true;
    best->resizeTextMaxSize = fontSize * 2 / 3;
}

struct Results {
    GameObject* gameOver = nullptr;
    GameObject* victory = nullptr;
    GameObject* shareUI = nullptr;
    GifShare* gif = nullptr;
};

Results BuildResults(shell::InGameTitleController* nav) {
    Results r;
    r.gameOver = ui::Canvas("gameOverCanvas", 10);
    ui::Fill(r.gameOver, "Veil", colors::veil);
    // The name Base matters: the controller looks for Base/TextScore and Base/TextHighScore under
    // the final canvases, and ScoreLines creates those two children.
    Image* panel = ui::Picture(r.gameOver, "Base", "ui/gameover_panel.svg", {0, -30}, {900, 1200});
    GameObject* p = &panel->gameObject();
    ui::PanelTitle(p, "ResultTitle", "Time's up!");
    ScoreLines(p, {175, 330}, 330, 60);
    ui::NavigationRow(p, nav, {0, -330}, 250, 180);
    p->AddComponent<WAMAnimateUI>()->introAnimation = Anims().panelIntro;

    // The GIF of the game and its share button, over the panel.
    const ui::SharePieces share = ui::ShareOverlay(r.gameOver, {0, -30}, {215, -20});
    // The group and its GIF player are passed on separately, because the controller holds one
    // field for showing the controls and another for the recording.
    r.shareUI = share.group;
    r.gif = share.gif;

    r.victory = ui::Canvas("victoryCanvas", 10);
    ui::Fill(r.victory, "Veil", colors::veil);
    // Uses the same child name as the game-over panel, so one routine can fill the scores of
    // either canvas.
    Image* card = ui::Card(r.victory, "Base", {0, -30}, {880, 1100});
    GameObject* v = &card->gameObject();
    ui::Picture(v, "Ribbon", "ui/ribbon.svg", {0, 520}, {860, 230});
    ui::Label(v, "ResultTitle", "You win!", 80, {0, 530}, {560, 110});
    ui::Picture(v, "Trophy", "ui/highscore_burst.svg", {0, 270}, {300, 300});
    ui::Picture(v, "TrophyStar", "ui/icon_star.svg", {0, 270}, {150, 150});
    ui::Label(v, "Cheer", "Every level cleared!", 50, {0, 70}, {760, 80}, colors::ink);
    ScoreLines(v, {0, -50}, 760, 72);
    ui::NavigationRow(v, nav, {0, -370}, 250, 170);
    const struct {
        const char* art;
        Vec2 pos;
    } confetti[] = {{"common/confetti_1.svg", {-360, 360}},
                    {"common/confetti_2.svg", {360, 380}},
                    {"common/confetti_3.svg", {-380, 60}},
                    {"common/confetti_4.svg", {380, 40}}};
    // Children of the card, so the confetti scales in with it.
    for (const auto& cf : confetti) ui::Picture(v, "Confetti", cf.art, cf.pos, {120, 120});
    v->AddComponent<WAMAnimateUI>()->introAnimation = Anims().panelIntro;
    return r;
}

// The hammer: follows the aim, tilts as it moves; its head's trigger (tag "Player") is live
// only while "HammerDown" brings the head down.
GameObject* BuildHammer() {
    GameObject* hammer = NewObject("playerObject");
    // The controller's playerObject field is left empty in BuildGame, so the hammer is found by
    // this tag. Its origin is the aim point, not the grip.
    hammer->tag = "Player";
    hammer->transform().SetPosition({0, -1.5f, 0});
    auto* rb = hammer->AddComponent<Rigidbody2D>();
    // Moles have no rigid body, so the hammer carries one. Being kinematic, it follows the
    // position the game sets and is not pulled by gravity.
    rb->bodyType = RigidbodyType2D::Kinematic;
    Layer(hammer, "Aim", WorldSprite("whackamole/aim_ring.svg"), kAimOrder, {}, 0.9f, "Foreground");
    GameObject* pivot = NewObject("Pivot", &hammer->transform());
    // A separate child at the grip, so turning it swings the hammer about its handle while the aim
    // ring and the head's trigger stay put.
    pivot->transform().SetLocalPosition(kGripOffset);
    pivot->transform().SetLocalEulerAngles({0, 0, kRaisedAngle});
    // Lifts the sprite's centre 0.94 x 0.75 = 0.705 units above the grip, which puts the turning
    // point towards the lower end of the handle.
    Layer(pivot, "HammerSprite", WorldSprite("whackamole/hammer.svg"), kHammerOrder,
          {0, 0.94f * kHammerScale, 0}, kHammerScale, "Foreground");
    // A child of the hammer and not of Pivot, so the trigger circle stays centred on the aim point
    // whatever the swing's angle. It needs its own Player tag because WAMMole compares the tag of
    // the object that owns the collider.
    GameObject* head = NewObject("Head", &hammer->transform());
    head->tag = "Player";
    auto* hit = head->AddComponent<CircleCollider2D>();
    hit->isTrigger = true;
    hit->radius = 0.45f;
    // Off until HammerDown turns it on; a live trigger here would strike moles as the player
    // merely drags across them.
    head->SetActive(false);
    SpriteRenderer* impact = Layer(hammer, "Impact", WorldSprite("whackamole/dust_puff.svg"),
                                   kImpactOrder, {0, -0.15f, 0}, 1, "Foreground");
    auto* thud = impact->gameObject().AddComponent<AudioSource>();
    thud->clip = AudioClip::Load("sounds/whackamole/thud.sfx");
    thud->volume = 0.45f;
    impact->gameObject().SetActive(false);
    SoundChild(hammer, "Swoosh", "sounds/whoosh.sfx", 0.5f);
    hammer->AddComponent<Animator>()->controller = Anims().hammer;
    return hammer;
}

// The order follows the dependencies: the controller exists before the pause menu binds to it, and
// the navigation object before the result screens that use it. The controller's fields are filled
// last, from what the builders returned.
void BuildGame() {
    BuildCameraAndBackdrop();
    BuildMusic();

    shell::InGameTitleController* nav = ui::NavigationHub(kGameId);

    GameObject* gcObj = NewObject("GameController");
    gcObj->tag = "GameController";
    auto* effects = gcObj->AddComponent<AudioSource>();
    // The source has no loop or clip of its own; it serves the one-shots of the controller, popups
    // and menu buttons, which find it through the GameController tag.
    effects->playOnAwake = false;
    auto* gc = gcObj->AddComponent<WAMGameController>();

    Hud hud = BuildHud();
    Bind(hud.pause, gc, &WAMGameController::OnClickPause);
    GameObject* pause = BuildPause(gc);
    Results results = BuildResults(nav);

    std::vector<Ref<GameObject>> holes;
    for (int i = 0; i < kHoleColumns * kHoleRows; ++i)
        holes.emplace_back(BuildHole("Hole" + std::to_string(i + 1), HolePosition(i)));

    BuildHammer();

    auto* scores = NewObject("scoreManager")->AddComponent<shell::ScoreManager>();
    // The same id builds the preference key that BuildTitle reads, so the best score saved here is
    // the one the menu shows.
    scores->GameId = kGameId;
    auto* faces =
        NewObject("CustomSpriteControl")->AddComponent<characters::InGameCustomSpriteController>();

    gc->readyGoEffect = kReadyGoEffect;
    gc->timeText = hud.time;
    gc->spawnPositions = holes;
    // The controller receives template names, not objects; each must match a name registered in
    // RegisterScenes.
    gc->moles = MoleTemplates();
    gc->bonusEffect = kBonusEffect;
    gc->scoreText = hud.score;
    gc->levels = Levels();
    gc->gameCanvas = hud.gameCanvas;
    gc->progressCanvas = hud.progress;
    gc->pauseCanvas = pause;
    gc->gameOverCanvas = results.gameOver;
    gc->victoryCanvas = results.victory;
    // Overrides the field's default scene name, which is not a scene registered below.
    gc->mainMenuLevelName = kTitleScene;
    gc->soundLevelUp = AudioClip::Load("sounds/whackamole/levelup.sfx");
    gc->soundGameOver = AudioClip::Load("sounds/gameover.mus");
    gc->soundVictory = AudioClip::Load("sounds/whackamole/victory.mus");
    gc->soundHighScore = AudioClip::Load("sounds/highscore.mus");
    gc->CustomSpriteControl = faces;
    gc->scoreManager = scores;
    gc->gifShare = results.gif;
    gc->ShareUI = results.shareUI;
}

}  // namespace

// Repeating a name is how its share is set: with an even pick from these six entries a mole is
// plain 4 times in 6, golden once and devil once. To change the odds, add or remove repeats.
const std::vector<std::string>& MoleTemplates() {
    // Plain moles come up most, the golden and the devil one now and then.
    static const std::vector<std::string> names = {kMolePlain, kMolePlain, kMolePlain,
                                                   kMolePlain, kMoleGold,  kMoleDevil};
    return names;
}

void RegisterScenes(Engine& engine) {
    // Capturing by reference works because k refers to an element of the static array. Were k a
    // copy, the builder would hold a reference to a variable that ends with its loop pass.
    for (const MoleKind& k : kMoleKinds)
        engine.RegisterTemplate(k.templateName, [&k] { return BuildMole(k); });
    // These names are the strings that WAMMole's brokenHelmet and the controller's effect fields
    // carry, so an effect has to be registered here before it can be created during play.
    engine.RegisterTemplate(kHelmetDebris, BuildHelmetDebris);
    engine.RegisterTemplate(kBonusEffect, BuildBonusEffect);
    engine.RegisterTemplate(kReadyGoEffect, BuildReadyGo);
    engine.RegisterScene(kTitleScene, BuildTitle);
    engine.RegisterScene(kGameScene, BuildGame);
}

}  // namespace whackamole
