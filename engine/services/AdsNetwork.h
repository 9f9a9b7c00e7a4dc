#pragma once
// The local simulated ad network behind AdsInterstitial and AdsBanner. A load is answered after
// a short delay of real (unscaled) time: filled, not filled, or failed, as the fill mode says
// (--ads fill|nofill|fail, or the runner's `ads` command). A filled interstitial is a
// full-screen house advert for one of the app's own games with a close button ("CloseAd");
// closing it raises the interstitial's closed event. Every request is logged with its extras,
// its child-directed tag and its content rating, and recorded for tests.
//
// The network is a component on a persistent object "AdsNetwork" that Get() makes on first
// use; its Update answers loads and runs the SDK's completion callbacks, on the main thread.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>  // before Event.h, which uses std::exchange
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/services/AdsHouseAdvert.h"
#include "engine/services/AdsRequest.h"
#include "engine/services/AdsRequestConfiguration.h"

namespace engine {

/// How the simulated network answers loads.
enum class AdsFillMode { Fill, NoFill, Fail };
/// The kinds of advert.
enum class AdsFormat { Interstitial, Banner };

/// One request as the network saw it.
struct AdsRequestRecord {
    AdsFormat format = AdsFormat::Interstitial;
    std::string adUnitId;
    std::map<std::string, std::string> extras;
    bool childDirected = false;
    AdsContentRating rating = AdsContentRating::MA;
};

class AdsNetwork : public Component {
public:
    /// The state of one advert, shared by its handle (AdsInterstitial, AdsBanner) and the
    /// network, so an answer never reaches a destroyed advert.
    struct AdState {
        enum class Status { Idle, Loading, Loaded, Failed, Showing, Closed, Destroyed };
        AdsFormat format = AdsFormat::Interstitial;
        std::string adUnitId;
        Status status = Status::Idle;
        double due = 0;  // real seconds at which the pending load is answered
        AdsFillMode answer = AdsFillMode::Fill;
        bool visible = false;   // banners: shown once loaded
        bool atBottom = false;  // banners: bottom of the screen rather than the top
        Ref<GameObject> overlay;
        Event<> loaded;
        Event<const std::string&> failedToLoad;
        Event<> opened;
        Event<> closed;
    };

    AdsNetwork() = default;
    AdsNetwork(const AdsNetwork&) = delete;

    /// Sets how later loads are answered (default Fill).
    static void SetMode(AdsFillMode mode);
    /// "fill", "nofill" or "fail"; false (mode unchanged, a log line) for anything else.
    static bool SetMode(const std::string& name);
    static AdsFillMode mode();
    static const char* ModeName(AdsFillMode mode);
    /// Real seconds between a load and its answer (default 0.5).
    static void SetFillDelay(double seconds);
    static double fillDelay();
    /// The house adverts shown in turn; with none, a plain Mugloo advert.
    static void SetHouseAdverts(std::vector<AdsHouseAdvert> adverts);
    static const std::vector<AdsHouseAdvert>& houseAdverts();
    /// Every request since the last ClearRequests, oldest first.
    static const std::vector<AdsRequestRecord>& requests();
    static void ClearRequests();
    /// Restores mode, delay and request record (tests).
    static void ResetForTesting();

    /// The current engine's network, made on first use.
    static AdsNetwork& Get();
    /// The current engine's network, or nullptr if none has been made.
    static AdsNetwork* Find();

    /// Starts loading `ad` with `request` under the SDK's request configuration.
    void Load(const std::shared_ptr<AdState>& ad, const AdsRequest& request);
    /// Shows a loaded interstitial full screen, or a banner (now or once it has loaded).
    /// False (with a log line) if an interstitial is not loaded.
    bool Show(const std::shared_ptr<AdState>& ad);
    /// Hides a banner.
    void Hide(const std::shared_ptr<AdState>& ad);
    /// Forgets `ad`: no answer or event reaches it afterwards, and its picture goes.
    void Discard(const std::shared_ptr<AdState>& ad);
    /// Runs `fn` on the next frame.
    void Post(std::function<void()> fn);
    /// Closes the interstitial on screen, as its close button does: the advert goes and its
    /// closed event is raised. False if none is showing.
    bool CloseAd();
    /// True while an interstitial covers the screen.
    bool showingInterstitial() const { return static_cast<bool>(m_showing); }
    /// Loads not yet answered.
    size_t pendingLoads() const;

    void Update() override;
    void OnDestroy() override;

private:
    void Answer(const std::shared_ptr<AdState>& ad);
    const AdsHouseAdvert& NextHouseAdvert();

    std::vector<std::weak_ptr<AdState>> m_pending;
    std::shared_ptr<AdState> m_showing;
    std::vector<std::function<void()>> m_posted;
    size_t m_nextAdvert = 0;
};

}  // namespace engine
