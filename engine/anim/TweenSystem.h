#pragma once
// Advances every tween once per frame, after the components' Update and routines. The app
// adds it once: engine.AddSubsystem(std::make_unique<engine::TweenSystem>());
#include <memory>
#include <vector>

#include "engine/Subsystem.h"
#include "engine/anim/TweenState.h"

namespace engine {

class TweenSystem : public Subsystem {
  public:
    /// The current engine's tween system, or nullptr.
    static TweenSystem* Current();

    /// Starts running `state` (gives it an id).
    void Add(std::shared_ptr<TweenState> state);
    /// Advances every tween by this frame's scaled or unscaled delta time.
    void Update() override;
    /// Tweens with no owner end with the scene they were made in.
    void SceneUnloading() override;

    /// Ends a tween; with `complete` it first jumps to its end and calls OnComplete.
    static void Finish(TweenState& s, bool complete);
    /// Advances one tween by `dt` seconds.
    static void Step(TweenState& s, float dt);

    const std::vector<std::shared_ptr<TweenState>>& tweens() const { return m_tweens; }
    /// Tweens still running.
    size_t activeCount() const;

  private:
    std::vector<std::shared_ptr<TweenState>> m_tweens;
    uint64_t m_nextId = 1;
};

}  // namespace engine
