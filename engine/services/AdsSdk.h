#pragma once
// The ads SDK's global entry points: initialisation and the request configuration. Adverts
// themselves are AdsInterstitial and AdsBanner; the simulated network behind them is
// AdsNetwork.
#include <functional>

#include "engine/services/AdsRequestConfiguration.h"

namespace engine {

class AdsSdk {
public:
    /// Starts the SDK. `onComplete` runs on a later frame, on the main thread (it may be {}).
    static void Initialize(std::function<void()> onComplete);
    /// True once Initialize has been called in this run.
    static bool initialized();
    /// Applies `config` to every request made from now on.
    static void SetRequestConfiguration(const AdsRequestConfiguration& config);
    static const AdsRequestConfiguration& requestConfiguration();
    /// Forgets initialisation and configuration (tests).
    static void ResetForTesting();
};

}  // namespace engine
