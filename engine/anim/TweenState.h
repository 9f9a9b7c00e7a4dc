#pragma once
// The state of one running tween, shared by its Tween handles and the TweenSystem.
#include <cstdint>
#include <functional>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/anim/Ease.h"

namespace engine {

/// How a tween with several loops plays each one.
enum class LoopType {
    Restart,  // every loop runs from the start to the end
    Yoyo,     // loops alternate forwards and backwards
};

struct TweenState {
    uint64_t id = 0;
    Ref<Object> owner;            // the tween stops silently once its owner is gone
    bool owned = false;           // has an owner at all
    Ref<GameObject> ownerObject;  // the object for Cancel(obj): the owner or its object
    float duration = 0;           // seconds per loop
    float delay = 0;              // seconds before the first loop
    int loops = 1;                // loops to play; -1 forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Linear;
    bool unscaled = false;             // advances by unscaled time (plays while time scale is 0)
    std::function<void()> begin;       // reads the start values when the first loop begins
    std::function<void(float)> apply;  // sets the eased progress (0 start .. 1 end)
    std::function<void()> onComplete;

    // Progress.
    float elapsed = 0;  // seconds into the current loop
    int loop = 0;       // loops finished
    bool begun = false;
    bool done = false;
};

}  // namespace engine
