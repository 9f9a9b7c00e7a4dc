/*
 * Keeps the app-wide hub that outlives scene changes: save paths, child status, adverts and the
 * current game controller. Awake fixes the static paths first, as the clean-up, the character
 * store and the capture names all build on them. For adverts, initAds configures the SDK and loads
 * an interstitial, showAd displays it, and its closing calls the controller's AfterAd and loads
 * the next one. The controller is held without ownership and checked through a life token, because
 * game managers can vanish with their scene while the hub stays.
 */
#include "shell/GameSettings.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <set>

#include "characters/DataService.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/services/AdsSdk.h"
#include "shell/GifShare.h"

#ifndef MUGLOO_AD_UNIT_INTERSTITIAL
// A build can define either advert unit name itself; the defaults here apply only where it
// doesn't.
#define MUGLOO_AD_UNIT_INTERSTITIAL "mugloo-house-interstitial"
#endif
#ifndef MUGLOO_AD_UNIT_BANNER
#define MUGLOO_AD_UNIT_BANNER "mugloo-house-banner"
#endif

namespace shell {
namespace {

using engine::Debug;

// A function-local static is created on first use, so the switches can be set before any hub
// exists.
GameSettings::AnalyticsSwitches& Switches() {
    static GameSettings::AnalyticsSwitches s;
    return s;
}

}  // namespace

std::string GameSettings::SAVE_BASE_PATH;
std::string GameSettings::SAVE_DATA_PATH;
std::string GameSettings::SAVE_DATA_FILE_PATH;

GameSettings::GameSettings()
    : adUnitId(MUGLOO_AD_UNIT_INTERSTITIAL), adUnitBannerId(MUGLOO_AD_UNIT_BANNER) {}

// Records the choices in the shared switches and logs them; it touches no field of a hub.
void GameSettings::onRuntimeMethodLoad() {
    AnalyticsSwitches& s = Switches();
    s.initializeOnStartup = false;
    s.analyticsEnabled = false;
    s.performanceReporting = false;
    s.limitUserTracking = true;
    s.deviceStatsEnabled = false;
    Debug::Log(
        "analytics off: not initialised on start-up, disabled, no performance reporting, "
        "user tracking limited, no device stats");
}

const GameSettings::AnalyticsSwitches& GameSettings::analyticsSwitches() {
    return Switches();
}

GameSettings* GameSettings::Find() {
    engine::GameObject* o = engine::GameObject::Find("GameSettings");
    return o ? o->GetComponent<GameSettings>() : nullptr;
}

void GameSettings::Awake() {
    engine::DontDestroyOnLoad(&gameObject());
    child = engine::PlayerPrefs::GetInt("isChildStatus") == 1;

    SAVE_BASE_PATH = engine::Application::persistentDataPath();
    SAVE_DATA_PATH = SAVE_BASE_PATH + "/data";
    SAVE_DATA_FILE_PATH = SAVE_DATA_PATH + "/" + SAVE_DATA_FILE_NAME;
    // A folder that can't be created is logged and not treated as fatal, so Awake carries on.
    try {
        if (!engine::Files::IsDirectory(SAVE_DATA_PATH) &&
            !engine::Files::CreateDirectories(SAVE_DATA_PATH))
            Debug::Log("file error cannot create " + SAVE_DATA_PATH);
    } catch (const std::exception& e) {
        Debug::Log(std::string("file error ") + e.what());
    }
    RemoveStaleTemporaryFiles();

    // The character store's first use: it reads the save file from the path fixed above.
    characters::DataService::Instance().SaveData().ListPlayers();
}

void GameSettings::RemoveStaleTemporaryFiles() {
    // Once per data folder and run: a later hub must not take the files of writes under way.
    static std::set<std::string> cleaned;
    // insert reports false in `.second` when the folder is already in the set, which ends every
    // later call for it.
    if (!cleaned.insert(SAVE_BASE_PATH).second) return;
    using engine::Files;
    const std::string prefs = engine::Application::preferencesPath();
    const auto slash = prefs.find_last_of('/');
    // Splits the preferences path into folder and file name: "/a/b/prefs" gives "/a/b" and
    // "prefs". A path without a slash has no folder to search and is skipped.
    if (slash != std::string::npos)
        Files::RemoveStaleTemporaryFiles(prefs.substr(0, slash), prefs.substr(slash + 1), "");
    Files::RemoveStaleTemporaryFiles(SAVE_DATA_PATH, SAVE_DATA_FILE_NAME, "");
    Files::RemoveStaleTemporaryFiles(SAVE_DATA_PATH, "capture_", ".png");
    Files::RemoveStaleTemporaryFiles(SAVE_BASE_PATH + "/" + GifShare::GeneratedContentFolderName,
                                     "", ".gif");
}

std::string GameSettings::GetImagePathName() const {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    // The clock's whole milliseconds modulo 1000 leave the part within the second, which tells
    // captures of the same second apart. Two calls within one millisecond get the same name.
    const int ms =
        static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    // tm counts years from 1900 and months from 0, so 124 and 0 print as 2024 and 01. Such a name
    // is 35 characters, well within the buffer. Keep "capture_" and ".png" in step with
    // RemoveStaleTemporaryFiles, which searches by them.
    std::snprintf(buf, sizeof buf, "capture_%04d-%02d-%02d_%02d-%02d-%02d-%03d.png",
                  tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  ms);
    return SAVE_DATA_PATH + "/" + buf;
}

void GameSettings::setGameController(IGameManagerInterface* gc) {
    // A cross-cast from the interface to the engine base class, needed to get the life token. A
    // controller that isn't an engine object is refused and the previous one stays; null is
    // accepted and clears it.
    auto* obj = dynamic_cast<engine::Object*>(gc);
    if (gc && !obj) {
        Debug::Log("set gamecontroller refused: not an engine object");
        return;
    }
    m_gameController = gc;
    m_gameControllerLife = obj ? obj->LifeToken() : std::weak_ptr<const char>();
    std::string text = "null";
    if (auto* c = dynamic_cast<engine::Component*>(gc))
        text = c->name() + " (" + c->TypeName() + ")";
    else if (gc)
        text = "controller";
    Debug::Log("set gamecontroller " + text);
}

// An expired token means the controller was destroyed, so callers get null instead of a dangling
// pointer. Go through this function and not the raw field.
IGameManagerInterface* GameSettings::gameController() const {
    return (m_gameController && !m_gameControllerLife.expired()) ? m_gameController : nullptr;
}

// The configuration is set before the first request so that this request is already made under it.
void GameSettings::initAds() {
    engine::AdsSdk::Initialize([] {});
    engine::AdsRequestConfiguration config;
    // Every request is child-directed, whatever the child status says.
    config.tagForChildDirectedTreatment = true;
    config.maxAdContentRating = adRating;
    engine::AdsSdk::SetRequestConfiguration(config);
    RequestInterstitial();
}

engine::AdsRequest GameSettings::BuildRequest() const {
    engine::AdsRequest request;
    // "npa" set to "1" asks for non-personalised adverts; it is left out when personalised ones
    // are allowed.
    if (!customAds) request.AddExtra("npa", "1");
    return request;
}

// Each load uses a new interstitial, so the closed handler is disconnected from the old one and
// subscribed to the new. The subscription precedes LoadAd, so it is in place before the advert can
// be shown.
void GameSettings::RequestInterstitial() {
    if (interstitial) interstitial->Destroy();
    interstitial = std::make_unique<engine::AdsInterstitial>(adUnitId);
    closedConnection.Disconnect();
    closedConnection =
        interstitial->closed().Subscribe(this, &GameSettings::HandleInterstitialClosed);
    Debug::Log(customAds ? "load personalised ads" : "load non-personalised ads!");
    interstitial->LoadAd(BuildRequest());
}

bool GameSettings::adAvailable() const {
    return interstitial && interstitial->IsLoaded();
}

void GameSettings::showAd() {
    if (adAvailable()) {
        interstitial->Show();
        return;
    }
    // With nothing to show, no closed event will come, so AfterAd is called directly; otherwise a
    // game waiting for it would never reach its results.
    Debug::Log("ad not working enable aftercanvas! **********");
    if (IGameManagerInterface* gc = gameController()) gc->AfterAd();
}

void GameSettings::HandleInterstitialClosed() {
    if (IGameManagerInterface* gc = gameController())
        gc->AfterAd();
    else
        Debug::Log("advert closed with no game controller");
    // Loads the next advert even when no controller is left, so that one can be ready for the next
    // game's end.
    RequestInterstitial();
}

void GameSettings::setChildStatus(bool ch) {
    child = ch;
    adRating = ch ? engine::AdsContentRating::G : engine::AdsContentRating::PG;
    // Stores 1 or -1, and Awake takes only 1 as a child. The rating reaches the SDK through
    // initAds, so set the status before calling that.
    engine::PlayerPrefs::SetInt("isChildStatus", ch ? 1 : -1);
}

void GameSettings::RequestBanner() {
    if (bannerView) bannerView->Destroy();
    bannerView = std::make_unique<engine::AdsBanner>(adUnitBannerId, engine::AdsPosition::Top);
    Debug::Log(customAds ? "load personalised banner ad" : "load non-personalised banner ad!");
    bannerView->LoadAd(BuildRequest());
    bannerView->Show();
}

void GameSettings::OnDestroy() {
    // Disconnected first, so that destroying the interstitial can't call back into a hub that is
    // going away.
    closedConnection.Disconnect();
    if (interstitial) interstitial->Destroy();
    DestroyBannerAd();
}

// The reset leaves a null pointer, so a second call does nothing and RequestBanner can start
// afresh.
void GameSettings::DestroyBannerAd() {
    if (bannerView) bannerView->Destroy();
    bannerView.reset();
}

}  // namespace shell
