#pragma once
// A pressable UI control: a tap on it (press and release over it) or Press() from a script
// raises onClick when interactable. While held, its target graphic is tinted pressedColor;
// when not interactable, disabledColor. Subscribe with onClick.Subscribe(owner, fn).
#include <utility>  // before Event.h, which uses std::exchange

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Pressable.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Button : public Component, public Pressable, public PointerHandler {
  public:
    bool interactable = true;
    /// The graphic tinted by state (default: the Graphic on this object).
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    /// Raised on each click.
    Event<> onClick;

    Button() = default;
    /// A copy starts with no listeners (they belong to the original's subscribers).
    Button(const Button& o);

    bool CanPress() const override { return interactable && isActiveAndEnabled(); }
    /// Clicks it (raises onClick) if it can be pressed.
    void Press() override;
    bool pressed() const { return m_pressed; }

    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerClick(const PointerEvent&) override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    void ApplyTint();
    bool m_pressed = false;
};

}  // namespace engine
