/*
 * Banner handle that shares one AdState with the network: the handle fills in the unit and
 * position, and the network moves the status on as loads are answered. A banner may be shown
 * before it loads, since the wish is kept in the state. Destroyed is final, so later loads and
 * shows are ignored.
 */
#include "engine/services/AdsBanner.h"

#include "engine/Debug.h"

namespace engine {

using Status = AdsNetwork::AdState::Status;

AdsBanner::AdsBanner(std::string adUnitId, AdsPosition position)
    : m_state(std::make_shared<AdsNetwork::AdState>()), m_position(position) {
    m_state->format = AdsFormat::Banner;
    m_state->adUnitId = std::move(adUnitId);
    m_state->atBottom = position == AdsPosition::Bottom;
}

AdsBanner::~AdsBanner() {
    Destroy();
}

void AdsBanner::LoadAd(const AdsRequest& request) {
    if (m_state->status == Status::Destroyed) {
        Debug::Log("ads: load of a destroyed banner ignored");
        return;
    }
    AdsNetwork::Get().Load(m_state, request);
}

// Showing counts too, as a banner on screen still holds its advert.
bool AdsBanner::IsLoaded() const {
    return m_state->status == Status::Loaded || m_state->status == Status::Showing;
}

void AdsBanner::Show() {
    if (m_state->status == Status::Destroyed) return;
    AdsNetwork::Get().Show(m_state);
}

void AdsBanner::Hide() {
    // Find rather than Get, so hiding a banner never creates a network.
    if (AdsNetwork* n = AdsNetwork::Find()) n->Hide(m_state);
    m_state->visible = false;
}

bool AdsBanner::visible() const {
    return m_state->visible;
}

void AdsBanner::Destroy() {
    if (m_state->status == Status::Destroyed) return;
    if (AdsNetwork* n = AdsNetwork::Find()) n->Discard(m_state);
    m_state->visible = false;
    m_state->status = Status::Destroyed;
}

}  // namespace engine
