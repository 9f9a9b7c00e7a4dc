/*
 * Handle for a full-screen advert, sharing its AdState with the network that fills, shows and
 * closes it. Each fill allows one showing: the status leaves Loaded when the advert opens, so
 * showing again needs another load.
 */
#include "engine/services/AdsInterstitial.h"

#include "engine/Debug.h"

namespace engine {

using Status = AdsNetwork::AdState::Status;

AdsInterstitial::AdsInterstitial(std::string adUnitId)
    : m_state(std::make_shared<AdsNetwork::AdState>()) {
    m_state->format = AdsFormat::Interstitial;
    m_state->adUnitId = std::move(adUnitId);
}

AdsInterstitial::~AdsInterstitial() {
    Destroy();
}

void AdsInterstitial::LoadAd(const AdsRequest& request) {
    if (destroyed()) {
        Debug::Log("ads: load of a destroyed interstitial ignored");
        return;
    }
    AdsNetwork::Get().Load(m_state, request);
}

bool AdsInterstitial::IsLoaded() const {
    return m_state->status == Status::Loaded;
}

void AdsInterstitial::Show() {
    if (!IsLoaded()) {
        Debug::Log("ads: interstitial " + m_state->adUnitId + " is not loaded; not shown");
        return;
    }
    AdsNetwork::Get().Show(m_state);
}

void AdsInterstitial::Destroy() {
    if (destroyed()) return;
    if (AdsNetwork* n = AdsNetwork::Find()) n->Discard(m_state);
    // Answer skips a state that isn't Loading, so this also stops a load the network has already
    // collected as due in the current frame.
    m_state->status = Status::Destroyed;
}

bool AdsInterstitial::destroyed() const {
    return m_state->status == Status::Destroyed;
}

}  // namespace engine
