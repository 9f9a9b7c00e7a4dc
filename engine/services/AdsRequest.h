#pragma once
// An advert request: what an interstitial or banner load asks the ad network for. Extras are
// key/value strings the network reads, e.g. "npa" = "1" for non-personalised adverts.
#include <map>
#include <string>

namespace engine {

class AdsRequest {
public:
    /// Adds (or replaces) an extra; returns the request for chaining.
    AdsRequest& AddExtra(const std::string& key, const std::string& value) {
        m_extras[key] = value;
        return *this;
    }
    /// The extras, sorted by key.
    const std::map<std::string, std::string>& extras() const { return m_extras; }
    bool HasExtra(const std::string& key) const { return m_extras.count(key) != 0; }

private:
    std::map<std::string, std::string> m_extras;
};

}  // namespace engine
