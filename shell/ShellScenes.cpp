/*
 * Registers the preload scene and an empty home scene, and builds the preload scene's objects in
 * code. RegisterShellScenes runs the one-time set-up first, then hands the engine
 * BuildPreloadScene as the scene's builder. That builder makes the settings object and the gate
 * component, then four canvases stacked by their order numbers. Only at its end does it give the
 * gate its canvases and age list and subscribe the five buttons to it, so the gate must not use
 * those fields until the builder has finished.
 */
#include "shell/ShellScenes.h"

#include <string>
#include <vector>

#include "app/Runner.h"
#include "engine/Engine.h"
#include "engine/services/AdsNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/GameSettings.h"
#include "shell/PreloadController.h"
#include "shell/UiKit.h"

#ifndef MUGLOO_STORE_LINK
// A build that defines this macro beforehand keeps its own value; all the house adverts below take
// their link from it.
#define MUGLOO_STORE_LINK "https://mugloo.example/get"
#endif

namespace shell {
namespace {

using engine::Vec2;
namespace colors = ui::colors;

// House adverts: the app's own games, each in its own bright colour.
std::vector<engine::AdsHouseAdvert> HouseAdverts() {
    const std::string link = MUGLOO_STORE_LINK;
    return {
        {"Chef Frenzy", "Catch the food, dodge the bombs!", "ui/game_chef.svg", 0xFF9A2E, link},
        {"Flappy Face", "Fly your face through the pipes!", "ui/game_flappy.svg", 0x3D8BF2, link},
        {"Face Invaders", "Blast waves of faces from space!", "ui/game_invaders.svg", 0x8A5CF0,
         link},
        {"Ninja Run", "Run, jump and slide forever!", "ui/game_ninja.svg", 0x4CC35A, link},
        {"Whack-a-Face", "Bop the moles before they hide!", "ui/game_whackamole.svg", 0xF2494E,
         link},
        {"Kung-Fu Guard", "Protect the VIP with flying kicks!", "ui/game_kungfu.svg", 0xFF7FAE,
         link},
    };
}

std::string AdsCommand(app::Runner&, const app::Runner::Args& args) {
    // Exactly one word is accepted. SetMode decides whether it is a known mode, and an empty reply
    // means that the mode was set.
    if (args.size() != 1) return "usage: ads fill|nofill|fail";
    if (!engine::AdsNetwork::SetMode(args[0]))
        return "ads: unknown mode " + args[0] + " (fill, nofill or fail)";
    return "";
}

// Returns the card's object and not the canvas, so callers place their children relative to the
// panel. The title's height follows from the panel's: 900 high gives 900 / 2 - 150 = 300, and 1100
// high gives 400.
engine::GameObject* Panel(engine::GameObject* canvas, const std::string& title, Vec2 size) {
    engine::Image* card = ui::Card(canvas, "Panel", {0, 0}, size);
    ui::Label(&card->gameObject(), "Title", title, 76, {0, size.y / 2 - 150}, {size.x - 120, 160});
    return &card->gameObject();
}

}  // namespace

void InitShellOnce() {
    // The flag lasts as long as the process, not the engine, so registering the scenes again adds
    // neither the adverts nor the command a second time.
    static bool done = false;
    if (done) return;
    done = true;
    GameSettings::onRuntimeMethodLoad();
    engine::AdsNetwork::SetHouseAdverts(HouseAdverts());
    app::Runner::RegisterCommand("ads", AdsCommand);
}

void RegisterShellScenes(engine::Engine& engine, const std::string& preloadSceneName) {
    InitShellOnce();
    engine.RegisterScene(preloadSceneName, BuildPreloadScene);
    // The home screen replaces this when it registers its own scene.
    engine.RegisterScene(PreloadController::kHomeScene, [] {});
}

void BuildPreloadScene() {
    // Position 0: the settings hub, which survives every later scene.
    engine::NewObject("GameSettings")->AddComponent<GameSettings>();
    auto* gate = engine::NewObject("PreloadController")->AddComponent<PreloadController>();

    engine::GameObject* back = ui::Canvas("BackgroundCanvas", -10);
    ui::Fill(back, "Sky", colors::sky);
    engine::Image* backdrop = ui::Picture(back, "Backdrop", "common/menu_backdrop.svg", {}, {0, 0});
    // Stretching replaces the zero size passed above, and with preserveAspect off the picture
    // fills the whole rectangle, whatever the screen's shape.
    backdrop->rectTransform().StretchToParent();
    backdrop->preserveAspect = false;
    ui::Label(back, "Logo", "Mugloo", 150, {0, 700}, {1000, 220}, colors::white);

    // The age question.
    engine::GameObject* ageCanvas = ui::Canvas("ageCanvas", 10);
    engine::GameObject* agePanel = Panel(ageCanvas, "How old are you?", {900, 900});
    ui::Label(agePanel, "AgeHint", "Pick your age so we can keep the fun right for you.", 44,
              {0, 150}, {760, 200});
    engine::Image* ddCard = ui::Card(agePanel, "ageDropdown", {0, -60}, {520, 150});
    engine::GameObject* dd = &ddCard->gameObject();
    auto* dropdown = dd->AddComponent<engine::Dropdown>();
    // The prompt takes index 0, so once the gate has added 1 to 140 behind it, each index equals
    // its age. A second entry here would shift every age by one.
    dropdown->options = {"Choose your age"};
    dropdown->itemHeight = 70;
    engine::Text* caption = ui::Label(dd, "Label", "Choose your age", 44, {-30, 0}, {420, 120});
    dropdown->captionText = caption;
    ui::Picture(dd, "Arrow", "ui/hint_arrow.svg", {210, 0}, {56, 56});
    engine::Button* down =
        ui::IconButton(agePanel, "OnClickAgeDown", "ui/icon_minus.svg", {-350, -60}, 130);
    engine::Button* up =
        ui::IconButton(agePanel, "OnClickAgeUp", "ui/icon_plus.svg", {350, -60}, 130);
    engine::Button* confirm =
        ui::TextButton(agePanel, "OnClickAgeConfirm", "OK", {0, -290}, {400, 150});

    // The consent question.
    engine::GameObject* gdprCanvas = ui::Canvas("gdprCanvas", 20);
    engine::GameObject* gdprPanel = Panel(gdprCanvas, "Adverts just for you?", {940, 1100});
    ui::Label(gdprPanel, "GdprText",
              "Mugloo is free thanks to adverts. May we show adverts picked for your "
              "interests? If not, you will still see adverts, just not personalised ones.",
              42, {0, 110}, {800, 420});
    engine::Button* yes = ui::TextButton(gdprPanel, "gdprClickYes", "Yes", {0, -230});
    engine::Button* no = ui::TextButton(gdprPanel, "gdprClickNo", "No thanks", {0, -420},
                                        {560, 150}, ui::ButtonStyle::Secondary, 56);

    // The loading screen.
    engine::GameObject* loadingCanvas = ui::Canvas("loadingCanvas", 30);
    // Order 30 puts this fill above the questions at 10 and 20. The builder hides none of the
    // three canvases; choosing which one shows is left to the gate.
    ui::Fill(loadingCanvas, "LoadingBack", colors::purple);
    ui::Label(loadingCanvas, "LoadingLogo", "Mugloo", 150, {0, 250}, {1000, 220}, colors::white);
    ui::Picture(loadingCanvas, "Spinner", "ui/spinner.svg", {0, -50}, {220, 220});
    ui::Label(loadingCanvas, "LoadingText", "Loading...", 60, {0, -260}, {800, 120}, colors::white);

    gate->gdprCanvas = gdprCanvas;
    gate->ageCanvas = ageCanvas;
    gate->loadingCanvas = loadingCanvas;
    gate->ageDropdown = dropdown;
    // Each handler captures this Ref and tests it before calling, so a press does nothing once the
    // Ref is empty. Capturing the plain pointer would lose that test.
    engine::Ref<PreloadController> g(gate);
    down->onClick.Subscribe(*gate, [g] {
        if (g) g->OnClickAgeDown();
    });
    up->onClick.Subscribe(*gate, [g] {
        if (g) g->OnClickAgeUp();
    });
    confirm->onClick.Subscribe(*gate, [g] {
        if (g) g->OnClickAgeConfirm();
    });
    yes->onClick.Subscribe(*gate, [g] {
        if (g) g->gdprClickYes();
    });
    no->onClick.Subscribe(*gate, [g] {
        if (g) g->gdprClickNo();
    });
}

}  // namespace shell
