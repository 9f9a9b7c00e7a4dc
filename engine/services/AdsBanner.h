#pragma once
// A banner advert: a strip at the top or bottom of the screen, created for an ad unit id,
// loaded with a request and shown once loaded.
#include <memory>
#include <string>
#include <utility>  // before Event.h, which uses std::exchange

#include "engine/Event.h"
#include "engine/services/AdsNetwork.h"
#include "engine/services/AdsRequest.h"

namespace engine {

/// Where a banner sits.
enum class AdsPosition { Top, Bottom };

class AdsBanner {
public:
    /// The standard banner: 320 x 50 points.
    static constexpr int kStandardWidth = 320;
    static constexpr int kStandardHeight = 50;

    /// A standard-size banner for `adUnitId` at `position`.
    AdsBanner(std::string adUnitId, AdsPosition position);
    ~AdsBanner();
    AdsBanner(const AdsBanner&) = delete;
    AdsBanner& operator=(const AdsBanner&) = delete;

    const std::string& adUnitId() const { return m_state->adUnitId; }
    AdsPosition position() const { return m_position; }
    /// Asks the network for an advert; it appears once filled if the banner is shown.
    void LoadAd(const AdsRequest& request);
    bool IsLoaded() const;
    /// Makes the banner visible (once it has loaded).
    void Show();
    void Hide();
    bool visible() const;
    /// Removes the banner.
    void Destroy();

    Event<>& loaded() { return m_state->loaded; }
    Event<const std::string&>& failedToLoad() { return m_state->failedToLoad; }

private:
    std::shared_ptr<AdsNetwork::AdState> m_state;
    AdsPosition m_position;
};

}  // namespace engine
