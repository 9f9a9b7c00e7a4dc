/*
 * Plays a clip as a one-shot on an audio source found by tag, and does nothing when the tag, clip,
 * object or source is absent.
 */
#include "games/whackamole/WAMPlaySound.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace whackamole {

void WAMPlaySound::Start() {
    if (playOnStart) PlaySound(sound);
}

void WAMPlaySound::PlaySound(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (soundSourceTag.empty() || !clip) return;
    engine::GameObject* obj = engine::GameObject::FindWithTag(soundSourceTag);
    auto* source = obj ? obj->GetComponent<engine::AudioSource>() : nullptr;
    if (!source) return;
    // The pitch belongs to the source, so it is set before the shot.
    source->pitch = engine::Random::Range(pitchRange.x, pitchRange.y);
    source->PlayOneShot(clip);
}

}  // namespace whackamole
