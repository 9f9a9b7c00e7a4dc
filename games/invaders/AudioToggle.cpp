/*
 * Flips the sound switch held by BGMAudioPlayer, then redraws the button from that switch, so the
 * picture follows it without a copy kept here.
 */
#include "games/invaders/AudioToggle.h"

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "games/invaders/BGMAudioPlayer.h"

namespace Invaders {
using namespace engine;

void AudioToggle::Start() {
    m_BGMAudioPlayer = Engine::Get().FindObjectOfType<BGMAudioPlayer>();
    ShowState();
}

void AudioToggle::ShowState() {
    if (!buttonImage || !m_BGMAudioPlayer) return;
    const SpritePtr& s = m_BGMAudioPlayer->muted() ? audioMutedImage : audioNonMutedImage;
    // A missing sprite leaves the previous picture in place.
    if (s) buttonImage->sprite = s;
}

void AudioToggle::Toggle() {
    if (m_BGMAudioPlayer) m_BGMAudioPlayer->ToggleAudio();
    ShowState();
}

}  // namespace Invaders
