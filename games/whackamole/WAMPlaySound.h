#pragma once
// Plays a sound on the object tagged soundSourceTag at a random pitch, at start or on call.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class AudioClip;
}

namespace whackamole {

class WAMPlaySound : public engine::Component {
  public:
    std::shared_ptr<const engine::AudioClip> sound;
    std::string soundSourceTag = "GameController";
    bool playOnStart = true;
    /// Lowest and highest pitch.
    engine::Vec2 pitchRange{0.9f, 1.1f};

    /// Sets the source's pitch to a random value in pitchRange (it stays so) and plays `clip`
    /// once on it.
    void PlaySound(const std::shared_ptr<const engine::AudioClip>& clip);

    void Start() override;
};

}  // namespace whackamole
