/*
 * Builds keyframe tracks and applies them to an object tree. The builder methods pick a track with
 * TrackFor() and insert with AddKey(), which keeps the keys in time order; Sample() depends on
 * that order for its binary search. Events live in a separate sorted list that Sample() does not
 * touch, so a player has to fetch them through EventsBetween() and send them itself.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/anim/AnimTargets.h"

namespace engine {

// A negative length becomes 0, which keeps [0, length] a valid range for the clamps in Event() and
// Sample().
AnimationClip::AnimationClip(std::string n, float len, bool lp)
    : name(std::move(n)), length(len > 0 ? len : 0), loop(lp) {}

// The reference points into m_tracks and may dangle once another track is added, so use it at
// once.
AnimationClip::Track& AnimationClip::TrackFor(Property p, const std::string& path,
                                              const std::string& nm) {
    for (auto& t : m_tracks)
        if (t.property == p && t.path == path && t.name == nm) return t;
    m_tracks.push_back({path, p, nm, nullptr, {}});
    return m_tracks.back();
}

void AnimationClip::AddKey(Track& t, Key k) {
    // A key whose time is already taken goes after the existing one. Two keys at 0.5 therefore
    // make a jump: the pose approaches the first and continues from the second.
    auto it = std::upper_bound(t.keys.begin(), t.keys.end(), k.time,
                               [](float time, const Key& key) { return time < key.time; });
    t.keys.insert(it, std::move(k));
}

AnimationClip& AnimationClip::Position(float time, Vec3 p, const std::string& path) {
    AddKey(TrackFor(Property::Position, path), {time, p.x, p.y, p.z, 0, {}});
    return *this;
}
AnimationClip& AnimationClip::Rotation(float time, Vec3 e, const std::string& path) {
    AddKey(TrackFor(Property::Rotation, path), {time, e.x, e.y, e.z, 0, {}});
    return *this;
}
AnimationClip& AnimationClip::Scale(float time, Vec3 s, const std::string& path) {
    AddKey(TrackFor(Property::Scale, path), {time, s.x, s.y, s.z, 0, {}});
    return *this;
}
AnimationClip& AnimationClip::Color(float time, engine::Color c, const std::string& path) {
    AddKey(TrackFor(Property::Color, path), {time, c.r, c.g, c.b, c.a, {}});
    return *this;
}
AnimationClip& AnimationClip::Active(float time, bool on, const std::string& path) {
    AddKey(TrackFor(Property::Active, path), {time, on ? 1.0f : 0.0f, 0, 0, 0, {}});
    return *this;
}
AnimationClip& AnimationClip::Sprite(float time, std::any sprite, const std::string& path) {
    AddKey(TrackFor(Property::Sprite, path), {time, 0, 0, 0, 0, std::move(sprite)});
    return *this;
}
AnimationClip& AnimationClip::SpriteFrames(const std::vector<std::any>& frames, float fps,
                                           const std::string& path) {
    // Avoids dividing by zero and negative key times; the clip is left unchanged. At 10 fps frame
    // 3 gets its key at 0.3 s. The clip's length is not extended, so frames that start after it
    // are not reached.
    if (fps <= 0) return *this;
    for (size_t i = 0; i < frames.size(); ++i) Sprite(static_cast<float>(i) / fps, frames[i], path);
    return *this;
}
AnimationClip& AnimationClip::Float(const std::string& nm, float time, float value,
                                    std::function<void(GameObject&, float)> setter,
                                    const std::string& path) {
    Track& t = TrackFor(Property::Float, path, nm);
    // A call without a setter keeps the one given earlier, so later keys need only name, time and
    // value.
    if (setter) t.floatSetter = std::move(setter);
    AddKey(t, {time, value, 0, 0, 0, {}});
    return *this;
}
AnimationClip& AnimationClip::Event(float time, const std::string& operation) {
    // A time outside the clip moves to the nearest end: 2 in a clip of 1 s becomes 1. Events at
    // equal times keep the order in which they were added.
    AnimationEvent e{std::clamp(time, 0.0f, length), operation};
    auto it = std::upper_bound(m_events.begin(), m_events.end(), e.time,
                               [](float t, const AnimationEvent& ev) { return t < ev.time; });
    m_events.insert(it, std::move(e));
    return *this;
}

void AnimationClip::EventsBetween(float from, float to, bool includeEnd,
                                  std::vector<const AnimationEvent*>& out) const {
    // The half-open range lets successive steps share a boundary without sending an event twice:
    // with [0, 0.1) and then [0.1, 0.2), an event at 0.1 belongs to the second only. Matches are
    // appended to `out` as pointers into m_events, so they last only while the clip's events stay
    // unchanged.
    for (const auto& e : m_events)
        if (e.time >= from && (e.time < to || (includeEnd && e.time == to))) out.push_back(&e);
}

void AnimationClip::Sample(GameObject& root, float time) const {
    time = std::clamp(time, 0.0f, length);
    for (const Track& tr : m_tracks) {
        if (tr.keys.empty()) continue;
        GameObject* target = &root;
        if (!tr.path.empty()) {
            Transform* t = root.transform().Find(tr.path);
            if (!t) continue;  // a missing part is simply not animated
            target = &t->gameObject();
        }
        // The first key after `time`; the pose lies between it and the one before.
        auto next = std::upper_bound(tr.keys.begin(), tr.keys.end(), time,
                                     [](float t, const Key& k) { return t < k.time; });
        // With y = 0 at 0 s and y = 1 at 0.5 s, time 0.25 gives k = 0.5 and y = 0.5. Before the
        // first key or after the last, a and b are the same key, so k stays 0 and that key's value
        // holds.
        const Key& b = next == tr.keys.end() ? tr.keys.back() : *next;
        const Key& a = next == tr.keys.begin() ? tr.keys.front() : *(next - 1);
        float k = 0;
        if (&a != &b && b.time > a.time) k = (time - a.time) / (b.time - a.time);
        auto lerp = [k](float x, float y) { return x + (y - x) * k; };
        const Vec3 v{lerp(a.x, b.x), lerp(a.y, b.y), lerp(a.z, b.z)};
        switch (tr.property) {
            case Property::Position:
                target->transform().SetLocalPosition(v);
                break;
            case Property::Rotation:
                // Each angle is interpolated as a plain number, not along the shorter turn:
                // halfway from 350 to 10 is 180.
                target->transform().SetLocalEulerAngles(v);
                break;
            case Property::Scale:
                target->transform().SetLocalScale(v);
                break;
            case Property::Color:
                // An object without a colour binding is skipped. Alpha is interpolated separately
                // because v holds just three components.
                if (auto c = AnimTargets::FindColor(*target))
                    c->set({v.x, v.y, v.z, lerp(a.w, b.w)});
                break;
            case Property::Active:
                if (target != &root || a.x >= 0.5f) target->SetActive(a.x >= 0.5f);
                break;
            case Property::Sprite:
                AnimTargets::SetSprite(*target, a.sprite);
                break;
            case Property::Float:
                if (tr.floatSetter) tr.floatSetter(*target, v.x);
                break;
        }
    }
}

}  // namespace engine
