/*
 * Connects a game manager with the GameSettings hub and settles how a finished game reaches its
 * results. With an advert loaded, the results wait for AfterAd to set the manager's flag and for
 * its next Update to take it; without one, they run at once. The class holds no state, so the flag
 * stays in the manager.
 */
#include "shell/GameRunProtocol.h"

#include "engine/Debug.h"

namespace shell {

engine::Ref<GameSettings> GameRunProtocol::Register(IGameManagerInterface& manager) {
    GameSettings* hub = GameSettings::Find();
    if (!hub) {
        engine::Debug::Log("no GameSettings in this scene: no game controller registered");
        return {};
    }
    hub->setGameController(&manager);
    return hub;
}

void GameRunProtocol::HidePanels(std::initializer_list<engine::GameObject*> panels) {
    for (engine::GameObject* p : panels)
        if (p) p->SetActive(false);
}

void GameRunProtocol::ShowPanels(std::initializer_list<engine::GameObject*> panels) {
    for (engine::GameObject* p : panels)
        if (p) p->SetActive(true);
}

bool GameRunProtocol::ShowAdOrResults(GameSettings* hub, const std::function<void()>& resultsStep) {
    if (hub && hub->adAvailable()) {
        hub->showAd();
        return true;
    }
    // Calling an empty std::function would throw, hence the check.
    if (resultsStep) resultsStep();
    return false;
}

void GameRunProtocol::MarkAfterAd(bool& gameEndAfterAd, std::string_view line) {
    engine::Debug::Log(line);
    gameEndAfterAd = true;
}

bool GameRunProtocol::TakeAfterAd(bool& gameEndAfterAd) {
    if (!gameEndAfterAd) return false;
    // Cleared before the caller acts, so one advert leads to one results step, not one per frame.
    gameEndAfterAd = false;
    return true;
}

}  // namespace shell
