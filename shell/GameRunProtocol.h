#pragma once
// The steps every game manager takes at the start and end of a game, written once. A manager
// keeps its own fields (gameSettings, gameEndAfterAd, its panels and GifShare) and calls these
// at the points its game chooses:
//
//   Start():      gameSettings = GameRunProtocol::Register(*this);
//                 GameRunProtocol::HidePanels({GameOverObject});
//                 GameRunProtocol::StartCapture(gifShare.get());
//   game over:    GameRunProtocol::End(gameSettings, gifShare.get(), [this] { GameEndAfterAd(); });
//   AfterAd():    GameRunProtocol::MarkAfterAd(gameEndAfterAd, "...");
//   Update():     if (GameRunProtocol::TakeAfterAd(gameEndAfterAd)) GameEndAfterAd();
//   GameEndAfterAd(): GameRunProtocol::ShowResults({GameOverObject}, gifShare.get()); plus
//                 the game's own score save and reactions.
//
// The capture calls are templates, so any recorder with StartCapture/StopCapture/
// PreviewCapture (the GifShare component, or a test's double) fits.
#include <functional>
#include <initializer_list>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "shell/GameSettings.h"
#include "shell/IGameManagerInterface.h"

namespace shell {

class GameRunProtocol {
public:
    /// Finds the hub (object "GameSettings") and makes `manager` its game controller.
    /// Returns the hub, or an empty reference when the scene runs without one.
    static engine::Ref<GameSettings> Register(IGameManagerInterface& manager);

    /// Hides each panel (null entries are skipped).
    static void HidePanels(std::initializer_list<engine::GameObject*> panels);
    /// Shows each panel (null entries are skipped).
    static void ShowPanels(std::initializer_list<engine::GameObject*> panels);

    /// Starts recording the game (nothing without a recorder).
    template <class Recorder>
    static void StartCapture(Recorder* recorder) {
        if (recorder) recorder->StartCapture();
    }

    /// The end of a game: stops the capture; when the hub has an advert loaded, shows it (the
    /// results follow through AfterAd and the flag); otherwise runs `resultsStep` now, without
    /// the flag. Returns true when an advert is now showing.
    template <class Recorder>
    static bool End(GameSettings* hub, Recorder* recorder,
                    const std::function<void()>& resultsStep) {
        if (recorder) recorder->StopCapture();
        return ShowAdOrResults(hub, resultsStep);
    }

    /// The advert part of End alone, for games that stop the capture elsewhere.
    static bool ShowAdOrResults(GameSettings* hub, const std::function<void()>& resultsStep);

    /// The body of AfterAd(): writes `line` to the log and sets the flag. Nothing else: the
    /// manager's next Update acts on it.
    static void MarkAfterAd(bool& gameEndAfterAd, std::string_view line);
    /// In Update: true (and the flag cleared) when the results step is due.
    static bool TakeAfterAd(bool& gameEndAfterAd);

    /// The shared part of the results step: shows the panels and previews the capture.
    template <class Recorder>
    static void ShowResults(std::initializer_list<engine::GameObject*> panels, Recorder* recorder) {
        ShowPanels(panels);
        if (recorder) recorder->PreviewCapture();
    }
};

}  // namespace shell
