#include "games/invaders/BGMAudioPlayer.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"

namespace Invaders {
using namespace engine;

void BGMAudioPlayer::Awake() {
    m_Source = GetComponent<AudioSource>();
    if (!m_Source) m_Source = gameObject().AddComponent<AudioSource>();
}

float BGMAudioPlayer::volume() const { return m_Source ? m_Source->volume : 0; }
float BGMAudioPlayer::pitch() const { return m_Source ? m_Source->pitch : 1; }

void BGMAudioPlayer::SetVolume(float vol, float seconds, ClipPtr clip) {
    m_VolumeQueue.push_back({std::min(vol, maxVolume), seconds, std::move(clip)});
}

void BGMAudioPlayer::SetPitch(float p, float seconds, ClipPtr clip) {
    m_PitchQueue.push_back({std::min(p, maxPitch), seconds, std::move(clip)});
}

void BGMAudioPlayer::IncreasePitch(float amount) {
    if (m_Source) m_Source->pitch = std::min(m_Source->pitch + amount, maxPitch);
}

void BGMAudioPlayer::Run(std::deque<Change>& queue, bool isVolume) {
    if (queue.empty() || !m_Source) return;
    Change& c = queue.front();
    float& value = isVolume ? m_Source->volume : m_Source->pitch;
    if (!c.started) {
        c.started = true;
        c.from = value;
        if (c.clip && c.clip != m_Source->clip) {
            m_Source->clip = c.clip;
            m_Source->Play();
        }
    }
    c.elapsed += Time::unscaledDeltaTime();
    const float t = c.seconds <= 0 ? 1 : Mathf::Clamp01(c.elapsed / c.seconds);
    value = Mathf::Lerp(c.from, c.target, t);
    if (t >= 1) queue.pop_front();
}

void BGMAudioPlayer::Update() {
    Run(m_VolumeQueue, true);
    Run(m_PitchQueue, false);
}

}  // namespace Invaders
