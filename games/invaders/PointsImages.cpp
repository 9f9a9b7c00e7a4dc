/*
 * Lights a row of images from the front and unlights it from the back. m_CurrentImage is the next
 * one to light, and m_AllEnabled tells a full row from an empty one, since the index is 0 in both.
 */
#include "games/invaders/PointsImages.h"

#include <string>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"

namespace Invaders {
using namespace engine;

void PointsImages::Awake() {
    for (auto& i : images)
        if (i) i->gameObject().SetActive(false);
    m_CurrentImage = 0;
    m_AllEnabled = false;
}

int PointsImages::GetNumberEnabled() const {
    int n = 0;
    for (auto& i : images)
        if (i && i->gameObject().activeSelf()) ++n;
    return n;
}

void PointsImages::EnableNextPointImage() {
    if (m_AllEnabled || images.empty()) return;
    if (Image* i = images[static_cast<size_t>(m_CurrentImage)].get()) i->gameObject().SetActive(true);
    m_CurrentImage = (m_CurrentImage + 1) % static_cast<int>(images.size());
    if (m_CurrentImage == 0) m_AllEnabled = true;
}

void PointsImages::DisableImages(int numToDisable) {
    if (numToDisable <= 0) return;
    const int lit = GetNumberEnabled();
    if (lit < numToDisable) {
        Debug::Log("Cannot disable " + std::to_string(numToDisable) + " images, as only " +
                   std::to_string(lit) + " are activated");
        return;
    }
    const int n = static_cast<int>(images.size());
    // The last lit image sits just before the next one to light, or at the end when the index has
    // wrapped. With three of five lit, the index is 3; unlighting two clears 2 and 1.
    int at = m_CurrentImage == 0 ? n - 1 : m_CurrentImage - 1;
    for (int k = 0; k < numToDisable; ++k, --at)
        if (Image* i = images[static_cast<size_t>(at)].get()) i->gameObject().SetActive(false);
    // Finds the first unlit image again, index 1 in that example, so lighting resumes there.
    m_CurrentImage = 0;
    while (m_CurrentImage < n && images[static_cast<size_t>(m_CurrentImage)] &&
           images[static_cast<size_t>(m_CurrentImage)]->gameObject().activeSelf())
        ++m_CurrentImage;
    m_AllEnabled = false;
}

}  // namespace Invaders
