#pragma once
// Something a player (or a script, by name) can press: a button, or an object with a collider.
// The automation runner's `press NAME` looks for a component implementing this interface.

namespace engine {

class Pressable {
public:
    virtual ~Pressable() = default;
    /// Whether a press would do anything now (interactable, enabled, active).
    virtual bool CanPress() const = 0;
    /// Presses and releases it, as a tap on it would.
    virtual void Press() = 0;
};

}  // namespace engine
