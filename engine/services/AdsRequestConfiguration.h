#pragma once
// The global request configuration of the ads SDK, applied to every later request.
#include <string>

namespace engine {

/// Highest content rating an advert may have, from least to most mature.
enum class AdsContentRating { G, PG, T, MA };

/// "G", "PG", "T" or "MA".
const char* AdsContentRatingName(AdsContentRating rating);

struct AdsRequestConfiguration {
    /// Ask for child-directed treatment of every request.
    bool tagForChildDirectedTreatment = false;
    /// The highest content rating adverts may have.
    AdsContentRating maxAdContentRating = AdsContentRating::MA;
};

}  // namespace engine
