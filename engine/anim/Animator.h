#pragma once
// Plays an AnimatorController on its object: advances the current state's clip once per
// frame (in LateUpdate, after Update, routines and tweens), fires the clip's events, applies
// its pose and follows transitions as parameters change.
//
// Parameters start at the controller's defaults. Unknown parameter names write a log line and
// change nothing. When the animator is disabled (or its object deactivated) it goes back to
// the default state and default parameters, so it starts afresh when enabled again. In
// UpdateMode::UnscaledTime it plays while Time::timeScale is 0; Sample applies any clip's pose
// at once whatever the time scale.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/Component.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

class Animator : public Component {
  public:
    enum class UpdateMode {
        Normal,        // scaled time
        UnscaledTime,  // real game time, unaffected by time scale
    };

    /// The state machine to play; replacing it restarts from its default state.
    std::shared_ptr<const AnimatorController> controller;
    /// Playback speed multiplier (>= 0) on top of each state's speed.
    float speed = 1;
    UpdateMode updateMode = UpdateMode::Normal;

    // Parameters.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;

    /// Jumps to state `name` at `normalizedTime` (0: its start; playing it again restarts it)
    /// and applies its pose. Unknown names write a log line.
    void Play(const std::string& name, float normalizedTime = 0);
    /// Name of the current state ("" without a controller).
    const std::string& currentStateName() const { return m_stateName; }
    bool IsInState(const std::string& name) const { return m_stateName == name; }
    /// Time in the current state in passes of its clip (1.5: halfway through the second pass
    /// of a loop; a one-off clip stays at 1 once done). 1 for a state without a clip.
    float normalizedTime() const;

    /// Advances by `seconds` (times speed), as a frame does: events, pose, transitions.
    void Step(float seconds);
    /// Applies the pose of `clip` at `time` seconds to this object now.
    void Sample(const AnimationClip& clip, float time);

    void OnDisable() override;
    void LateUpdate() override;

  private:
    bool Bind();
    void Enter(const AnimatorController::State* s, float normalizedTime);
    void ApplyPose();
    bool Conditions(const AnimatorController::Transition& t) const;
    float* Param(const std::string& name, const char* op);
    const float* Param(const std::string& name) const;

    std::shared_ptr<const AnimatorController> m_bound;  // held: m_state points into it
    std::unordered_map<std::string, float> m_params;
    const AnimatorController::State* m_state = nullptr;
    std::string m_stateName;
    float m_time = 0;        // seconds into the current state, not wrapped
    unsigned m_entries = 0;  // bumped on every state entry, to notice changes made by events
};

}  // namespace engine
