#pragma once
// The start, restart, back and home buttons of a game's title menu and game-over panel:
// maps GameId to the game's scenes. An unknown id does nothing (home still works).
#include <string>

#include "engine/Component.h"

namespace shell {

class InGameTitleController : public engine::Component {
  public:
    /// The game id ("1" flappy ... "8" goalkeeper), compared exactly.
    std::string GameId = "1";

    InGameTitleController();
    /// Loads the game scene of GameId.
    void OnClickStart();
    /// Loads the game scene of GameId again.
    void OnClickRestart();
    /// Loads the title scene of GameId.
    void onClickBack();
    /// Loads "HomeScene".
    void onClickHome();
};

}  // namespace shell
