#pragma once
// A short message to the player, shown where they are: a dark rounded strip near the bottom
// of the screen, drawn over every scene, that fades out a few seconds after it appears.
// Anything that fails in front of the player (a picture that cannot be opened, a save that
// did not reach the disk, a GIF that could not be made) calls
//     shell::Toast::Show("Couldn't open that picture.");
// Each call writes the log line "Toast: " followed by the message and replaces the message
// on screen (there is one toast at a time). The toast lives on its own object "Toast", which
// survives scene loads, so a message shown just before a scene change is still read; it takes
// no presses. Its timing follows unscaled time: a paused game does not freeze it.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace shell {

class Toast : public engine::Component {
  public:
    /// Seconds the message stays fully shown, then seconds it takes to fade out.
    static constexpr float kShownSeconds = 3.0f;
    static constexpr float kFadeSeconds = 0.75f;
    /// Name of the toast's object (its canvas; the text is on its child "ToastText").
    static constexpr const char* kObjectName = "Toast";

    /// Shows `message` on the current engine's screen (making the toast on first use) and
    /// writes its log line. Returns the toast.
    static Toast* Show(const std::string& message);
    /// The current engine's toast, shown or not; null before the first Show.
    static Toast* Find();

    /// The message last shown ("" before any).
    const std::string& message() const { return m_message; }
    /// Whether the message is on screen now (fully or fading).
    bool shown() const;
    /// Opacity of the message now, 1 while fully shown down to 0 when gone.
    float opacity() const;

    void Update() override;

  private:
    void Present(const std::string& message);
    void ApplyOpacity();

    engine::Ref<engine::Image> m_back;
    engine::Ref<engine::Text> m_text;
    std::string m_message;
    float m_age = 0;
};

}  // namespace shell
