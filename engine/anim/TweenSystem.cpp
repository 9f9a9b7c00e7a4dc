/*
 * Runs the registered tweens: each frame steps every one by its own clock, then removes those
 * marked done. Finish is the single way to end a tween with its final value and callback, used
 * both by natural completion and by cancelling. It sets a flag and leaves the list alone, so
 * callbacks may cancel tweens while the list is being walked.
 */
#include "engine/anim/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Time.h"

namespace engine {

namespace {
// Progress shown at `t` (0..1) of loop number `loop`.
float Progress(const TweenState& s, int loop, float t) {
    // Odd loops of a yoyo mirror the time before easing, so the way back retraces the same curve:
    // t = 0.25 in loop 1 shows the eased value of 0.75.
    const bool backwards = s.loopType == LoopType::Yoyo && loop % 2 == 1;
    return Easing::Evaluate(s.ease, backwards ? 1 - t : t);
}

bool Alive(const TweenState& s) {
    return !s.owned || s.owner;
}
}  // namespace

TweenSystem* TweenSystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSubsystem<TweenSystem>() : nullptr;
}

void TweenSystem::Add(std::shared_ptr<TweenState> state) {
    state->id = m_nextId++;
    m_tweens.push_back(std::move(state));
}

size_t TweenSystem::activeCount() const {
    return static_cast<size_t>(std::count_if(m_tweens.begin(), m_tweens.end(),
                                             [](auto& s) { return !s->done && Alive(*s); }));
}

void TweenSystem::Finish(TweenState& s, bool complete) {
    if (s.done) return;
    // Set before any callback runs, so one that cancels this same tween returns at the check above
    // and completion cannot happen twice.
    s.done = true;
    if (!complete || !Alive(s)) return;
    // A tween completed during its delay hasn't read its start value yet, and a yoyo with an even
    // loop count ends on it.
    if (!s.begun && s.begin) s.begin();
    s.begun = true;
    // An endless tween completes as if in loop 0, at its target. Two yoyo loops give last = 1,
    // which ends back at the start.
    const int last = s.loops < 0 ? 0 : s.loops - 1;
    if (s.apply) s.apply(Progress(s, last, 1));
    if (s.onComplete) s.onComplete();
}

void TweenSystem::Step(TweenState& s, float dt) {
    if (s.done) return;
    if (!Alive(s)) {
        s.done = true;  // the target is gone: stop without a word
        return;
    }
    if (s.delay > 0) {
        s.delay -= dt;
        if (s.delay > 0) return;
        // Time left over from the delay goes into the first loop: a delay of 0.1 with dt 0.25
        // leaves 0.15.
        dt = -s.delay;
        s.delay = 0;
    }
    if (!s.begun) {
        s.begun = true;
        if (s.begin) s.begin();
    }
    // This also keeps the divisions below from dividing by zero.
    if (s.duration <= 0) {
        Finish(s, true);
        return;
    }
    s.elapsed += dt;
    if (s.elapsed >= s.duration) {
        // A long frame can cover several loops: with a duration of 1, elapsed 2.5 counts 2 loops
        // and carries 0.5 into the next, keeping yoyo direction right.
        const int passed = static_cast<int>(std::floor(s.elapsed / s.duration));
        if (s.loops >= 0 && s.loop + passed >= s.loops) {
            Finish(s, true);
            return;
        }
        s.loop += passed;
        s.elapsed -= static_cast<float>(passed) * s.duration;
    }
    if (s.apply) s.apply(Progress(s, s.loop, s.elapsed / s.duration));
}

void TweenSystem::Update() {
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    // Tweens started by callbacks during this walk wait for the next frame; the list may grow,
    // so index rather than iterate, and hold each state while it runs.
    const size_t n = m_tweens.size();
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<TweenState> s = m_tweens[i];
        Step(*s, s->unscaled ? unscaled : scaled);
    }
    // Removal waits until the walk is over, so the indices above stay valid.
    std::erase_if(m_tweens, [](const std::shared_ptr<TweenState>& s) { return s->done; });
}

void TweenSystem::SceneUnloading() {
    for (auto& s : m_tweens)
        if (!s->owned) s->done = true;
    std::erase_if(m_tweens, [](const std::shared_ptr<TweenState>& s) { return s->done; });
}

}  // namespace engine
