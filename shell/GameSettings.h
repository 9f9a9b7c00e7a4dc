#pragma once
// The settings hub: the one component that lives for the whole run, on the persistent object
// "GameSettings" of the preload scene. It fixes the save paths, owns the interstitial advert
// and its request configuration, and holds the current game controller, which it tells when
// an advert has been closed.
#include <memory>
#include <string>
#include <utility>  // before Event.h, which uses std::exchange

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/services/AdsBanner.h"
#include "engine/services/AdsInterstitial.h"
#include "engine/services/AdsRequest.h"
#include "engine/services/AdsRequestConfiguration.h"
#include "shell/IGameManagerInterface.h"

namespace shell {

class GameSettings : public engine::Component {
public:
    /// The engine's usage-analytics switches as onRuntimeMethodLoad leaves them. This engine
    /// collects no usage data at all; the switches record that the app asks for none.
    struct AnalyticsSwitches {
        bool initializeOnStartup = true;
        bool analyticsEnabled = true;
        bool performanceReporting = true;
        bool limitUserTracking = false;
        bool deviceStatsEnabled = true;
    };

    /// The app's persistent data directory; "" until a hub has started.
    static std::string SAVE_BASE_PATH;
    /// SAVE_BASE_PATH + "/data": the data directory.
    static std::string SAVE_DATA_PATH;
    static constexpr const char* SAVE_DATA_FILE_NAME = "savedata.txt";
    /// SAVE_DATA_PATH + "/savedata.txt": the character save file.
    static std::string SAVE_DATA_FILE_PATH;
    /// Number of face images the games ask for.
    static constexpr int MaxCustomSprites = 5;

    /// Personalised adverts allowed (set by the consent gate before initAds()).
    bool customAds = false;
    /// The user's age, copied in by the consent gate.
    int age = 0;
    /// Child status; replaced at start from the preference "isChildStatus".
    bool child = true;
    /// Highest content rating of adverts.
    engine::AdsContentRating adRating = engine::AdsContentRating::PG;

    GameSettings();
    GameSettings(const GameSettings&) = delete;

    /// Once per run, when the app is loaded: switches the engine's usage analytics off.
    static void onRuntimeMethodLoad();
    /// The switches as they stand.
    static const AnalyticsSwitches& analyticsSwitches();
    /// The hub of the current scene tree (the object "GameSettings"), or nullptr.
    static GameSettings* Find();

    /// A new face image path in the data directory:
    /// SAVE_DATA_PATH/capture_yyyy-MM-dd_HH-mm-ss-fff.png (local time).
    std::string GetImagePathName() const;
    /// Makes `gc` the current game controller. `gc` must be a component (or another engine
    /// object) so that the hub never calls a destroyed controller; anything else is refused
    /// with a log line.
    void setGameController(IGameManagerInterface* gc);
    /// The current game controller, or nullptr (none, or destroyed).
    IGameManagerInterface* gameController() const;

    /// Starts the ads SDK, applies the request configuration (child-directed, adRating) and
    /// requests the first interstitial.
    void initAds();
    /// Replaces the current interstitial by a newly requested one.
    void RequestInterstitial();
    /// True when the current interstitial has loaded and not been shown.
    bool adAvailable() const;
    /// Shows the interstitial; with none loaded, calls AfterAd() on the controller at once.
    void showAd();
    /// The interstitial was closed: AfterAd() on the controller, then a new interstitial.
    void HandleInterstitialClosed();
    /// Sets child status and the content rating, and stores "isChildStatus" (1 or -1).
    void setChildStatus(bool ch);
    bool isChild() const { return child; }
    /// Requests a standard banner at the top of the screen and shows it.
    void RequestBanner();
    void DestroyBannerAd();

    /// The current interstitial (tests, state dumps), or nullptr.
    engine::AdsInterstitial* interstitialAd() const { return interstitial.get(); }
    engine::AdsBanner* banner() const { return bannerView.get(); }

    /// Hub start: survives scene loads, reads child status, fixes the paths, creates the data
    /// directory, clears stale temporary files and makes the character store's first use.
    void Awake() override;
    /// Drops the adverts, so nothing answers a hub that has gone.
    void OnDestroy() override;

private:
    /// Deletes what writes cut off in an earlier run left: the temporary files of the
    /// preferences, the save file, face images and the GIF (once per data folder and run).
    static void RemoveStaleTemporaryFiles();
    /// An advert request: plain with customAds, else with the extra "npa" = "1".
    engine::AdsRequest BuildRequest() const;

    std::unique_ptr<engine::AdsInterstitial> interstitial;
    std::unique_ptr<engine::AdsBanner> bannerView;
    std::string adUnitId;
    std::string adUnitBannerId;
    engine::Connection closedConnection;
    IGameManagerInterface* m_gameController = nullptr;
    std::weak_ptr<const char> m_gameControllerLife;
};

}  // namespace shell
