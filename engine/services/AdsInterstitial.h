#pragma once
// A full-screen advert: created for an ad unit id, loaded with a request, shown once loaded;
// the closed event is raised when the user closes it. The answer to a load and the events
// arrive on later frames, on the main thread. Destroying it (or the handle) stops any answer.
#include <memory>
#include <string>
#include <utility>  // before Event.h, which uses std::exchange

#include "engine/Event.h"
#include "engine/services/AdsNetwork.h"
#include "engine/services/AdsRequest.h"

namespace engine {

class AdsInterstitial {
public:
    explicit AdsInterstitial(std::string adUnitId);
    ~AdsInterstitial();
    AdsInterstitial(const AdsInterstitial&) = delete;
    AdsInterstitial& operator=(const AdsInterstitial&) = delete;

    const std::string& adUnitId() const { return m_state->adUnitId; }
    /// Asks the network for an advert; the answer comes after a short delay.
    void LoadAd(const AdsRequest& request);
    /// True once a load has been filled and the advert has not been shown yet.
    bool IsLoaded() const;
    /// Shows the loaded advert; does nothing (a log line) if it is not loaded.
    void Show();
    /// Drops the advert: pending answers and events never arrive.
    void Destroy();
    bool destroyed() const;

    /// Raised when a load is filled.
    Event<>& loaded() { return m_state->loaded; }
    /// Raised with the reason when a load is not filled or fails.
    Event<const std::string&>& failedToLoad() { return m_state->failedToLoad; }
    /// Raised when the advert covers the screen.
    Event<>& opened() { return m_state->opened; }
    /// Raised when the user has closed the advert.
    Event<>& closed() { return m_state->closed; }

private:
    std::shared_ptr<AdsNetwork::AdState> m_state;
};

}  // namespace engine
