#pragma once
// A sound on/off button: switches the volume of the object tagged soundObjectTag between 1
// and 0, keeps the choice in the preference store and shows it by the button's opacity.
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace whackamole {

class WAMToggleSound : public engine::Component {
  public:
    std::string soundObjectTag = "Sound";
    /// The object with the audio source; found by soundObjectTag when not set.
    engine::Ref<engine::GameObject> soundObject;
    /// The preference key.
    std::string playerPref = "SoundVolume";
    /// 1: on, 0: off.
    float currentState = 1;

    WAMToggleSound();

    /// Flips currentState and applies it.
    void ToggleSound();
    /// Stores currentState, shows it on the button and sets the source's volume.
    void SetSound();
    /// Starts the source playing.
    void StartSound();

    void Awake() override;

  private:
    void FindSoundObject();
};

}  // namespace whackamole
