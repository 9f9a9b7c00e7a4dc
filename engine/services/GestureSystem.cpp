/*
 * Feeds one GestureInput per frame to the registered recognisers and decides which may begin
 * beside those in progress. Update reads the input once for the whole pass, so the recognisers see
 * the same touches. The list holds weak pointers: Process and RemoveGesture drop dead entries,
 * while gestureCount only skips them.
 */
#include "engine/services/GestureSystem.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/input/Input.h"

namespace engine {

GestureSystem& GestureSystem::Get() {
    Engine& e = Engine::Get();
    if (auto* s = e.GetSubsystem<GestureSystem>()) return *s;
    return *e.AddSubsystem(std::make_unique<GestureSystem>());
}

void GestureSystem::AddGesture(const std::shared_ptr<GestureRecognizer>& gesture) {
    if (!gesture) return;
    for (auto& w : m_gestures)
        if (w.lock() == gesture) return;
    m_gestures.push_back(gesture);
}

void GestureSystem::RemoveGesture(const GestureRecognizer* gesture) {
    std::erase_if(m_gestures, [gesture](const std::weak_ptr<GestureRecognizer>& w) {
        auto g = w.lock();
        return !g || g.get() == gesture;
    });
}

size_t GestureSystem::gestureCount() const {
    size_t n = 0;
    for (auto& w : m_gestures) n += w.expired() ? 0 : 1;
    return n;
}

GestureInput GestureSystem::ReadInput() {
    GestureInput in;
    for (const Touch& t : Input::touches()) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        in.touches.push_back({t.fingerId, t.position});
        // Finger 0 stands for the mouse. Ended touches were skipped above, so mouseDown is already
        // false on the release frame.
        if (t.fingerId == 0) {
            in.mouseDown = true;
            in.mouseDelta = t.deltaPosition;
        }
    }
    in.scroll = Input::mouseScrollDelta();
    in.shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    in.ctrl = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
    return in;
}

void GestureSystem::Process(const GestureInput& input) {
    std::erase_if(m_gestures,
                  [](const std::weak_ptr<GestureRecognizer>& w) { return w.expired(); });
    // Hold every recogniser for the update: a callback may drop or remove one.
    std::vector<std::shared_ptr<GestureRecognizer>> live;
    // A recogniser added by a callback is not in this copy and first runs in the next update.
    for (auto& w : m_gestures)
        if (auto g = w.lock()) live.push_back(std::move(g));
    auto registered = [this](const GestureRecognizer* g) {
        for (auto& w : m_gestures)
            if (auto s = w.lock(); s.get() == g) return true;
        return false;
    };
    for (auto& g : live) {
        // live still holds a recogniser that an earlier callback removed, so the current list
        // decides.
        if (!registered(g.get())) continue;
        // Evaluated when asked, so a recogniser that began earlier in this pass already blocks
        // later ones: the one added first wins.
        g->Process(input, [&] {
            for (auto& other : live)
                if (other != g && other->inProgress() && registered(other.get()) &&
                    !g->MayRunWith(*other))
                    return false;
            return true;
        });
    }
}

void GestureSystem::Update() {
    Process(ReadInput());
}

}  // namespace engine
