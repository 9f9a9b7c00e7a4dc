#pragma once
// A service the engine drives once per frame (input, physics, animation, audio, rendering...).
// Subsystems are called in the order they were added.

namespace engine {

class Subsystem {
public:
    virtual ~Subsystem() = default;
    /// Start of a frame, before any component runs (input is gathered here).
    virtual void FrameBegin() {}
    /// After the components' FixedUpdate, once per fixed step (physics steps here).
    virtual void FixedStep() {}
    /// After Update, routines and scheduled calls (animation and tweens advance here).
    virtual void Update() {}
    /// After LateUpdate and the frame's deferred destruction (drawing, capture).
    virtual void Render() {}
    /// End of the frame.
    virtual void FrameEnd() {}
    /// The current scene is about to be left; its objects still exist.
    virtual void SceneUnloading() {}
    /// A new scene has been built and awoken.
    virtual void SceneLoaded() {}
};

}  // namespace engine
