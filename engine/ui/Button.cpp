/*
 * Pointer down and up set m_pressed, and a click goes through Press, which checks CanPress again.
 * LateUpdate reapplies the tint, so script changes to interactable or the colours show without a
 * notification.
 */
#include "engine/ui/Button.h"

#include "engine/GameObject.h"

namespace engine {

// m_pressed is not copied either, so a copy of a held button starts released.
Button::Button(const Button& o)
    : Component(o),
      Pressable(o),
      PointerHandler(o),
      interactable(o.interactable),
      targetGraphic(o.targetGraphic),
      normalColor(o.normalColor),
      pressedColor(o.pressedColor),
      disabledColor(o.disabledColor) {}

void Button::Press() {
    if (CanPress()) onClick.Invoke();
}

void Button::OnPointerDown(const PointerEvent&) {
    m_pressed = CanPress();
    ApplyTint();
}
void Button::OnPointerUp(const PointerEvent&) {
    m_pressed = false;
    ApplyTint();
}
void Button::OnPointerClick(const PointerEvent&) {
    Press();
}
void Button::LateUpdate() {
    ApplyTint();
}
// Ends the hold, so the button is not still pressed when enabled again.
void Button::OnDisable() {
    m_pressed = false;
    ApplyTint();
}

void Button::ApplyTint() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    if (!targetGraphic) return;
    // Disabled wins over pressed.
    targetGraphic->tint = !interactable ? disabledColor : m_pressed ? pressedColor : normalColor;
}

}  // namespace engine
