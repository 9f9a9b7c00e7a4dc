/*
 * Builds the home screen from code: the world with the player's face, the menu buttons, the music
 * and three panels that open over them. BuildHome makes the TitleController early, because the
 * buttons bind to its methods and the panels are stored in its fields as they are built. The game
 * selection panel compares its tiles with the engine's scene list and the stored best scores while
 * it is being built, so a tile shows the state of that moment. RegisterHomeScene passes BuildHome
 * to the engine as the scene's builder.
 */
#include "shell/HomeScene.h"

#include <algorithm>

#include "characters/CharacterScenes.h"
#include "characters/InGameCustomSpriteController.h"
#include "characters/PlayerMenuController.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Screen.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/AudioManager.h"
#include "shell/BackAndroid.h"
#include "shell/GameTable.h"
#include "shell/TitleController.h"
#include "shell/UiKit.h"

using namespace engine;

namespace shell {
namespace {

// The text makes statements about where photos and GIFs are kept, what sharing does and how
// adverts use the age and the consent answer. A change to that behaviour has to be matched here.
constexpr const char* kPrivacyText =
    "Mugloo keeps your faces on this computer.\n\n"
    "The photos you take or pick, the faces cut from them and the GIFs of your games are "
    "saved only in Mugloo's own folder. Nothing is uploaded: sharing a GIF copies it to "
    "your Pictures folder, and you decide where it goes from there.\n\n"
    "The adverts between games are simulated house adverts for Mugloo's own games. Your age "
    "and your answer to the consent question are stored on this computer and only decide "
    "whether those adverts would be personalised.";

// Fits operations that take no argument and return nothing, which is the form the click event is
// given throughout this screen.
void Bind(Button* b, TitleController* tc, void (TitleController::*op)()) {
    b->onClick.Subscribe(tc, op);
}

// The world behind the menus: the backdrop and the player's face.
characters::InGameCustomSpriteController* BuildWorld() {
    auto* camObj = NewObject("Main Camera");
    camObj->tag = "MainCamera";
    // The camera stands 10 units back on z, while the sprites below stay at z 0.
    camObj->transform().SetPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    cam->backgroundColor = ui::colors::sky;

    auto* backdrop = NewObject("Backdrop");
    auto* bsr = backdrop->AddComponent<SpriteRenderer>();
    bsr->sprite = Sprite::Load("common/menu_backdrop.svg", 100, 0, 1);
    // The sorting orders keep the layers apart: backdrop at -100, face at 10, outline at 11 just
    // above the face.
    bsr->sortingOrder = -100;
    // Covers the view whatever the screen's shape (a wide screen showed the sky at its sides).
    const float w = static_cast<float>(std::max(Screen::width(), 1));
    // The lower limit of 1 keeps the division by h defined when the screen reports a height of 0.
    const float h = static_cast<float>(std::max(Screen::height(), 1));
    // The formula takes the view as 10 units high and the picture as 10.8 by 19.2 units, and uses
    // the larger of the two scales needed, plus 2 percent. At 1080 by 1920 both are about 0.521,
    // giving 0.531; at 1920 by 1080 the width needs 1.646, giving about 1.679.
    const float cover = std::max(10.0f / 19.2f, 10.0f * w / h / 10.8f) * 1.02f;
    backdrop->transform().SetLocalScale({cover, cover, 1});

    auto* face = NewObject("CustomSprite");
    face->transform().SetPosition({0, 1.75f, 0});
    face->transform().SetLocalScale({0.52f, 0.52f, 1});
    auto* fsr = face->AddComponent<SpriteRenderer>();
    fsr->sprite = Sprite::Load("common/default_face.svg", 100, 0, 1);
    fsr->sortingOrder = 10;
    // The outline is a child of the face, so it takes over the face's position and its scale of
    // 0.52.
    auto* outline = NewObject("FaceOutline", &face->transform());
    auto* osr = outline->AddComponent<SpriteRenderer>();
    osr->sprite = Sprite::Load("ui/face_outline.svg", 100, 0, 1);
    osr->sortingOrder = 11;

    auto* supply = NewObject("CustomSpriteController");
    auto* csc = supply->AddComponent<characters::InGameCustomSpriteController>();
    // The controller is given the face object itself, which already carries the default picture,
    // so there is a face to see before a custom one is set.
    csc->CustomSprite = face;
    csc->AutoLoadSprite = true;
    return csc;
}

// Builds the panel with a two-column grid of game tiles and returns it hidden. Each tile gets one
// of three looks: faded with a badge when its title scene is not registered, with a best score
// when there is one, or plain.
GameObject* BuildGameSelect(GameObject* canvas, TitleController* tc) {
    auto* panel = ui::Fill(canvas, "GameSelect", ui::colors::veil);
    // The dialog hangs from the top of the screen as the home title does, its ribbon exactly
    // over the home title's, and its card ends above the home screen's corner buttons: nothing
    // of the screen below peeks out around it, whatever the screen's shape.
    auto* dialog = ui::Group(panel, "Dialog", {0, 0}, {1080, 1920});
    // The dialog's centre lies 960 below the top edge, half its height of 1920. The ribbon at 790
    // therefore ends up at 790 - 960 = -170 and the title at 805 - 960 = -155, the offsets
    // BuildHome uses for its own ribbon and title. Change both places together.
    ui::Anchor(dialog, {0.5f, 1}, {0, -960});
    ui::Card(dialog, "Card", {0, 65}, {1000, 1530});
    ui::Picture(dialog, "Ribbon", "ui/ribbon.svg", {0, 790}, {900, 240});
    ui::Label(dialog, "Title", "Pick a game", 76, {0, 805}, {700, 120}, ui::colors::ink);
    // One tile: op names the button object and matches the name of the bound method fn, and scene
    // is the title scene looked up in the scene list and in the game table.
    struct Entry {
        const char* op;
        const char* icon;
        const char* caption;
        void (TitleController::*fn)();
        const char* scene;
    };
    // The order here is the order on screen and differs from that of kGames, so the rows are
    // matched by title scene and not by index.
    const Entry games[] = {
        {"ClickButtonPlayChef", "ui/game_chef.svg", "Chef", &TitleController::ClickButtonPlayChef,
         "MainMenuChef"},
        {"ClickButtonPlayJetPack", "ui/game_flappy.svg", "Jet Pack",
         &TitleController::ClickButtonPlayJetPack, "MainMenuFlappy"},
        {"ClickButtonPlayMole", "ui/game_whackamole.svg", "Whack-a-Mole",
         &TitleController::ClickButtonPlayMole, "WAMStartMenu"},
        {"ClickButtonPlayKungFu", "ui/game_kungfu.svg", "Kung-Fu",
         &TitleController::ClickButtonPlayKungFu, "MainMenuKungFu"},
        {"ClickButtonPlayInvaders", "ui/game_invaders.svg", "Invaders",
         &TitleController::ClickButtonPlayInvaders, "MainMenuInvaders"},
        {"ClickButtonPlayPeopleCounter", "ui/game_counter.svg", "Counter",
         &TitleController::ClickButtonPlayPeopleCounter, "MainMenuPeopleCounter"},
        {"ClickButtonPlayNinja", "ui/game_ninja.svg", "Ninja Run",
         &TitleController::ClickButtonPlayNinja, "MainMenuNinja"},
        {"ClickButtonPlayGoalkeeper", "ui/game_goalkeeper.svg", "Goalkeeper",
         &TitleController::ClickButtonPlayGoalkeeper, "MainMenuGoalkeeper"},
    };
    const auto& scenes = Engine::Get().sceneList();
    // The count is written out, so it has to change together with the rows of games.
    for (int i = 0; i < 8; ++i) {
        const float x = (i % 2 == 0) ? -230.0f : 230.0f;
        // Integer division puts two tiles on a row: tiles 0 and 1 get y 500, and tiles 6 and 7 get
        // 500 - 3 * 310 = -430.
        const float y = 500.0f - static_cast<float>(i / 2) * 310.0f;
        auto* tile =
            ui::TileButton(dialog, games[i].op, games[i].icon, games[i].caption, {x, y}, 240);
        // The press is bound for unregistered games too; the fading and the badge below change
        // only the look.
        Bind(tile, tc, games[i].fn);
        // A game whose title menu is not in this build yet says so (its press only logs).
        if (std::find(scenes.begin(), scenes.end(), games[i].scene) == scenes.end()) {
            // A tile without a child named "Picture", or whose child has no Image, skips the
            // fading and still gets its badge.
            if (auto* pic = tile->gameObject().transform().Find("Picture"))
                if (auto* img = pic->gameObject().GetComponent<Image>())
                    img->color = Color(1, 1, 1, 0.45f);
            auto* badge = ui::Group(&tile->gameObject(), "Soon", {0, 35}, {250, 76});
            auto* back = badge->AddComponent<Image>();
            back->color = ui::colors::ink.WithAlpha(0.85f);
            // The badge lies over the tile, so its image is kept out of hit testing and the press
            // can reach the button.
            back->raycastTarget = false;
            ui::Label(badge, "Label", "Coming soon", 38, {0, 0}, {236, 64}, ui::colors::white);
        } else if (const GameEntry* g = FindGameByTitle(games[i].scene); g && g->bestKey) {
            // Its best score, once there is one, on a band across the foot of the picture.
            const int best = PlayerPrefs::GetInt(g->bestKey, 0);
            // A missing preference reads as 0, so a game not yet played shows no badge. Goalkeeper
            // has no bestKey and does not get this far.
            if (best > 0) {
                auto* badge = ui::Group(&tile->gameObject(), "Best", {0, -55}, {220, 60});
                auto* back = badge->AddComponent<Image>();
                back->color = ui::colors::ink.WithAlpha(0.8f);
                back->raycastTarget = false;
                ui::Label(badge, "Label", "Best: " + std::to_string(best), 36, {0, 0}, {210, 56},
                          ui::colors::white);
            }
        }
    }
    Bind(ui::TextButton(dialog, "ClickCloseGameSelectPanel", "Close", {0, -700}, {420, 130},
                        ui::ButtonStyle::Secondary, 56),
         tc, &TitleController::ClickCloseGameSelectPanel);
    panel->SetActive(false);
    return panel;
}

// Builds the note on a canvas of its own and returns that canvas hidden, so hiding it takes the
// veil, the card and the button along.
GameObject* BuildPrivacy(TitleController* tc) {
    auto* canvas = ui::Canvas("PrivacyPolicyCanvas", 30);
    ui::Fill(canvas, "Veil", ui::colors::veil);
    ui::Card(canvas, "Card", {0, 0}, {940, 1300});
    ui::Label(canvas, "Title", "Your privacy", 72, {0, 520}, {800, 110}, ui::colors::ink);
    auto* body = ui::Label(canvas, "Body", kPrivacyText, 42, {0, 20}, {800, 860}, ui::colors::ink,
                           TextAnchor::UpperLeft);
    // The text is long for its box of 800 by 860, so its size may adapt to fit instead of staying
    // at 42.
    body->resizeTextForBestFit = true;
    Bind(ui::TextButton(canvas, "ClickPrivacyPolicyClose", "Got it", {0, -530}, {420, 150},
                        ui::ButtonStyle::Primary, 56),
         tc, &TitleController::ClickPrivacyPolicyClose);
    canvas->SetActive(false);
    return canvas;
}

// The world comes first because the TitleController needs its face controller, and the panels come
// last because they need the TitleController.
void BuildHome() {
    auto* csc = BuildWorld();

    auto* hub = NewObject("TitleController");
    auto* tc = hub->AddComponent<TitleController>();
    tc->customSpriteController = csc;
    auto* clicks = NewObject("ClickAudio")->AddComponent<AudioSource>();
    // This source exists for click sounds, so it must not play when the scene opens.
    clicks->playOnAwake = false;
    tc->audioSource = clicks;
    tc->ClickSound = AudioClip::Load("sounds/click.sfx");
    auto* back = hub->AddComponent<BackAndroid>();
    back->ParentLeveleName = "Quit";
    engine::Ref<TitleController> home(tc);
    // The callback holds a Ref and gives false once the controller has gone; otherwise it passes
    // on the answer of CloseTopPanel.
    back->TakeBackFirst = [home] { return home && home->CloseTopPanel(); };

    auto* canvas = ui::Canvas("Canvas", 0);
    auto* title = ui::Picture(canvas, "Ribbon", "ui/ribbon.svg", {0, 0}, {900, 240});
    ui::Anchor(&title->gameObject(), {0.5f, 1}, {0, -170});
    auto* name = ui::Label(canvas, "Title", "Mugloo", 110, {0, 0}, {700, 160}, ui::colors::ink);
    ui::Anchor(&name->gameObject(), {0.5f, 1}, {0, -155});

    auto* play = ui::TextButton(canvas, "ClickOpenGameSelectPanel", "Play", {0, -110}, {640, 190},
                                ui::ButtonStyle::Primary, 80);
    Bind(play, tc, &TitleController::ClickOpenGameSelectPanel);
    auto* create = ui::TextButton(canvas, "ClickCreateCharacter", "New face", {0, -330}, {640, 170},
                                  ui::ButtonStyle::Secondary, 64);
    Bind(create, tc, &TitleController::ClickCreateCharacter);
    auto* mine = ui::TextButton(canvas, "ClickMyCharacters", "My characters", {0, -530}, {640, 170},
                                ui::ButtonStyle::Secondary, 60);
    Bind(mine, tc, &TitleController::ClickMyCharacters);

    auto* privacy = ui::IconButton(canvas, "ClickPrivacyPolicy", "ui/icon_info.svg", {}, 150);
    ui::Anchor(&privacy->gameObject(), {0, 0}, {130, 130});
    Bind(privacy, tc, &TitleController::ClickPrivacyPolicy);

    // Mute: silences the home music only.
    auto* music = NewObject("HomeMusic")->AddComponent<AudioSource>();
    music->clip = AudioClip::Load("sounds/home_loop.mus");
    music->loop = true;
    // Loading the scene does not start the music by itself; the source is handed to the
    // AudioManager below.
    music->playOnAwake = false;
    music->volume = 0.6f;
    auto* mute = ui::IconButton(canvas, "OnClickVolume", "ui/icon_sound_on.svg", {}, 150);
    ui::Anchor(&mute->gameObject(), {1, 0}, {-130, 130});
    auto* am = mute->gameObject().AddComponent<AudioManager>();
    am->on = Sprite::Load("ui/icon_sound_on.svg", 100, 0, 1.5f);
    am->off = Sprite::Load("ui/icon_sound_off.svg", 100, 0, 1.5f);
    // The button's own image is handed over together with both icons, so one picture can serve for
    // the two states.
    am->ButtonImage = mute->gameObject().GetComponent<Image>();
    am->audioSource = music;
    mute->onClick.Subscribe(am, &AudioManager::OnClickVolume);

    // First-play hint: points at the button that makes a face.
    auto* hint = ui::Group(canvas, "InfoFirstPlayIcon", {0, 0}, {1080, 1920});
    // The "New face" button is 640 wide and centred, so it ends at x 320. The hand, 160 wide at x
    // 400, starts exactly there; moving the button means moving the hand.
    ui::Picture(hint, "Hand", "ui/hint_hand.svg", {400, -340}, {160, 160});
    ui::Bubble(hint, "Bubble", {0, -745}, {600, 230});
    ui::Label(hint, "Text", "Make a face to star in the games!", 42, {0, -725}, {520, 130},
              ui::colors::ink);
    tc->InfoFirstPlayIcon = hint;

    tc->GameSelect = BuildGameSelect(ui::Canvas("GameSelectCanvas", 10), tc);

    auto* menuCanvas = ui::Canvas("PlayerSelectCanvas", 20);
    auto* menu = characters::BuildPlayerMenu(menuCanvas, characters::SelectType::FromHome, false);
    // Without a menu PlayerSelect stays unset, and the rest of the screen is still built.
    if (menu) {
        tc->PlayerSelect = &menu->gameObject();
        menu->titleController = tc;
    }
    tc->PrivacyPolicyCanvas = BuildPrivacy(tc);
}

}  // namespace

// The scene is registered under kHomeScene, the same constant that the home button of the games
// and the consent gate load.
void RegisterHomeScene(Engine& engine) {
    engine.RegisterScene(kHomeScene, BuildHome);
}

}  // namespace shell
