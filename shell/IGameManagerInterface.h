#pragma once
// What the manager of every game scene implements so the settings hub can hand control back
// after an advert. A manager is a component; it registers itself with
// GameSettings::setGameController at its start.

namespace shell {

class IGameManagerInterface {
public:
    virtual ~IGameManagerInterface() = default;
    /// The advert has closed (or none could be shown): only sets the manager's flag
    /// gameEndAfterAd, which its next Update acts on.
    virtual void AfterAd() = 0;
};

}  // namespace shell
