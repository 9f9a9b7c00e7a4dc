/*
 * Holds the SDK's initialised flag and request configuration for the whole process. AdsNetwork
 * reads both at the start of a load, and initialisation passes its completion callback to the
 * network's queue.
 */
#include "engine/services/AdsSdk.h"

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/services/AdsNetwork.h"

namespace engine {
namespace {

struct SdkState {
    bool initialized = false;
    AdsRequestConfiguration config;
};

SdkState& State() {
    static SdkState s;
    return s;
}

}  // namespace

const char* AdsContentRatingName(AdsContentRating rating) {
    switch (rating) {
        case AdsContentRating::G:
            return "G";
        case AdsContentRating::PG:
            return "PG";
        case AdsContentRating::T:
            return "T";
        case AdsContentRating::MA:
            return "MA";
    }
    return "MA";
}

void AdsSdk::Initialize(std::function<void()> onComplete) {
    State().initialized = true;
    Debug::Log(std::string("ads: initialise (network ") + AdsNetwork::ModeName(AdsNetwork::mode()) +
               ")");
    // Queued for the network's Update instead of being run inside this call. An empty callback is
    // skipped, so it does not cause a network to be made.
    if (onComplete) AdsNetwork::Get().Post(std::move(onComplete));
}

bool AdsSdk::initialized() {
    return State().initialized;
}

// Stores a copy. Requests already recorded keep the tag and rating they were made with.
void AdsSdk::SetRequestConfiguration(const AdsRequestConfiguration& config) {
    State().config = config;
    Debug::Log(std::string("ads: request configuration child-directed ") +
               (config.tagForChildDirectedTreatment ? "true" : "false") + ", max rating " +
               AdsContentRatingName(config.maxAdContentRating));
}

const AdsRequestConfiguration& AdsSdk::requestConfiguration() {
    return State().config;
}

void AdsSdk::ResetForTesting() {
    // Restores the defaults: not initialised, no child-directed tag, rating MA.
    State() = SdkState{};
}

}  // namespace engine
