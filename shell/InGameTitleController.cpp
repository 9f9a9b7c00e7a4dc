/*
 * Loads the scenes behind the buttons of a game's title menu and game-over panel. GameId is looked
 * up in the game table on each press, so a changed id counts from the next press on; home needs no
 * lookup.
 */
#include "shell/InGameTitleController.h"

#include "engine/Engine.h"
#include "shell/GameTable.h"

namespace shell {

InGameTitleController::InGameTitleController() {
    ExposeOperation("OnClickStart", &InGameTitleController::OnClickStart);
    ExposeOperation("OnClickRestart", &InGameTitleController::OnClickRestart);
    ExposeOperation("onClickBack", &InGameTitleController::onClickBack);
    ExposeOperation("onClickHome", &InGameTitleController::onClickHome);
}

void InGameTitleController::OnClickStart() {
    if (const GameEntry* g = FindGame(GameId)) engine::SceneManager::LoadScene(g->gameScene);
}
// Same target as OnClickStart: with id "3" both load "WAMGame".
void InGameTitleController::OnClickRestart() {
    if (const GameEntry* g = FindGame(GameId)) engine::SceneManager::LoadScene(g->gameScene);
}
void InGameTitleController::onClickBack() {
    if (const GameEntry* g = FindGame(GameId)) engine::SceneManager::LoadScene(g->titleScene);
}
void InGameTitleController::onClickHome() {
    engine::SceneManager::LoadScene(kHomeScene);
}

}  // namespace shell
