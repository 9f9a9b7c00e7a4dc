#pragma once
// A game's sound manager that can switch its music on and off (told by its mute button).

namespace shell {

class MusicToggle {
  public:
    virtual ~MusicToggle() = default;
    /// Starts the music when "Mute" is 0 now, stops it when it is 1.
    virtual void ToggleMusic() = 0;
};

}  // namespace shell
