#pragma once
// Ends the game of the active scene at once, the way the game itself ends (the time running
// out, a crash, a lost match, a wrong count), and closes the advert that may follow, so that a
// test or a bench reaches a game's results screen in a few seconds of game time instead of a
// whole game.
#include <functional>
#include <string>

#include "engine/Engine.h"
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

/// Ends the game, closes the advert if one shows within a few seconds, and lets the results
/// come in (3 s). `play` runs a script and tells whether it succeeded.
inline bool ToResults(engine::Engine& eng, const std::function<bool(const std::string&)>& play) {
    if (!EndNow(eng)) return false;
    for (int i = 0; i < 10; ++i) {
        if (!play("wait 0.5\n")) return false;
        if (eng.Find("CloseAd")) return play("press CloseAd\nwait 3\n");
    }
    return play("wait 3\n");
}

}  // namespace game_ends
