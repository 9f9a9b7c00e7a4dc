/*
 * Draws the mute button as a scene sprite, leaving volume and storage to AudioController's static
 * functions and only picking the picture from the state they return.
 */
#include "shell/AudioControllerFlappy.h"

#include "engine/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/AudioController.h"

namespace shell {

void AudioControllerFlappy::Awake() {
    m_renderer = GetComponent<engine::SpriteRenderer>();
    Show(AudioController::ApplyStoredVolume());
}

void AudioControllerFlappy::Show(bool muted) {
    if (m_renderer) m_renderer->sprite = muted ? off : on;
}

void AudioControllerFlappy::OnMouseDown() {
    transform().SetLocalScale({0.9f, 0.9f, 1});
}

void AudioControllerFlappy::OnMouseUp() {
    transform().SetLocalScale({1, 1, 1});
}

// Toggles only for a release on the button itself; OnMouseUp alone just restores the size.
void AudioControllerFlappy::OnMouseUpAsButton() {
    transform().SetLocalScale({1, 1, 1});
    Show(AudioController::ToggleVolume());
}

}  // namespace shell
