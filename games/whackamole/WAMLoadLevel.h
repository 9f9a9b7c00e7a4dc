#pragma once
// A menu button's scene change: plays its sound, then after loadDelay seconds loads a scene,
// reloads the active one or opens a web address.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace engine {
class AudioClip;
}

namespace whackamole {

class WAMLoadLevel : public engine::Component {
  public:
    /// Seconds between the press and the load.
    float loadDelay = 1;
    /// The address LoadURL opens.
    std::string urlName;
    /// The scene LoadLevel loads.
    std::string levelName;
    std::shared_ptr<const engine::AudioClip> soundLoad;
    std::string soundSourceTag = "GameController";
    /// Plays soundLoad; the object tagged soundSourceTag when not set.
    engine::Ref<engine::GameObject> soundSource;

    WAMLoadLevel();

    void LoadLevel();
    void RestartLevel();
    void LoadURL();
    void ExecuteLoadLevel();
    void ExecuteRestartLevel();
    void ExecuteLoadURL();

    void Start() override;

  private:
    void Begin(const std::string& step);
};

}  // namespace whackamole
