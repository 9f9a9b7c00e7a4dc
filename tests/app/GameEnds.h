#pragma once
// Ends the game of the active scene at once, the way the game itself ends (the time running
// out, a crash, a lost match, a wrong count), and closes the advert that may follow, so that a
// test or a bench reaches a game's results screen in a few seconds of game time instead of a
// whole game.
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/Engine.h"
#include "engine/services/GifRecorder.h"
#include "games/chef/GameManager.h"
#include "games/counter/GameManagerCounter.h"
#include "games/flappy/GameManagerFlappy.h"
#include "games/goalkeeper/GameManagerGoalkeeper.h"
#include "games/invaders/GameManager.h"
#include "games/kungfu/WarningHUD.h"
#include "games/ninja/GameManagerNinjaRun.h"
#include "games/whackamole/WAMGameController.h"

namespace game_ends {

/// Ends the game in the active scene; false when no game manager known here is in it.
inline bool EndNow(engine::Engine& eng) {
    if (auto* m = eng.FindObjectOfType<chef::GameManager>()) {
        m->GameOver(true);
    } else if (auto* f = eng.FindObjectOfType<flappy::GameManagerFlappy>()) {
        f->GameOver();
    } else if (auto* w = eng.FindObjectOfType<whackamole::WAMGameController>()) {
        w->StartCoroutine(w->GameOver(0));
    } else if (auto* g = eng.FindObjectOfType<goalkeeper::GameManagerGoalkeeper>()) {
        g->StartCoroutine(g->GameOver());
    } else if (auto* k = eng.FindObjectOfType<kungfu::WarningHUD>()) {
        k->EndGameLose();
    } else if (auto* c = eng.FindObjectOfType<counter::GameManagerCounter>()) {
        c->DisplayResults(0, 5);  // a wrong count ends the game
    } else if (auto* n = eng.FindObjectOfType<ninja::GameManagerNinjaRun>()) {
        n->GameOver();
    } else if (auto* i = eng.FindObjectOfType<Invaders::GameManager>()) {
        i->OnPlayerDeathGameOver();
    } else {
        return false;
    }
    return true;
}

/// Runs `frames` frames one at a time; after each, waits (in real time) for any GIF being made
/// to be ready, so that the frame its preview starts in does not depend on the machine's speed.
inline bool SettledFrames(engine::Engine& eng, int frames,
                          const std::function<bool(const std::string&)>& play) {
    for (int f = 0; f < frames; ++f) {
        if (!play("frames 1\n")) return false;
        for (engine::GifRecorder* r : eng.FindObjectsOfType<engine::GifRecorder>())
            while (r->isGenerating() && !r->generationFinished())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

/// Ends the game, closes the advert if one shows within a few seconds, and lets the results
/// come in (3 s), each GIF made before the next frame. `play` runs a script and tells whether
/// it succeeded.
inline bool ToResults(engine::Engine& eng, const std::function<bool(const std::string&)>& play) {
    if (!EndNow(eng)) return false;
    for (int i = 0; i < 10; ++i) {
        if (!SettledFrames(eng, 30, play)) return false;
        if (eng.Find("CloseAd")) {
            if (!play("press CloseAd\n")) return false;
            break;
        }
    }
    return SettledFrames(eng, 180, play);
}

}  // namespace game_ends
