#pragma once
// An animation: tracks of keys over time for an object or its descendants (by path, "" is
// the animated object itself), plus events. Clips are shared, immutable once built: make one,
// add keys, then hold it as std::shared_ptr<const AnimationClip>.
//
//     auto clip = std::make_shared<AnimationClip>("Bounce", 0.5f, true);
//     clip->Position(0, {0, 0, 0}).Position(0.25f, {0, 1, 0}).Position(0.5f, {0, 0, 0});
//     clip->Event(0.25f, "OnTop");
//
// Sampling sets each tracked property: position, rotation (Euler degrees) and scale are local
// to the parent and interpolate linearly between keys; colour interpolates and goes through
// the object's colour binding (AnimTargets); sprites and active flags step (the last key at or
// before the time holds). Before the first key the first holds, after the last the last.
// An Active track on the animated object itself only ever switches it on (switching it off
// would stop its own animator); on descendants it switches both ways.
// Events call the operation of that name on every component of the animated object
// (GameObject::SendMessage) when playback passes their time.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine {

class AnimationClip {
  public:
    /// What a track drives.
    enum class Property { Position, Rotation, Scale, Color, Active, Sprite, Float };
    /// A key: a time in seconds and a value (vector for Position/Rotation/Scale, colour as
    /// x=r y=g z=b w=a, x for Active (>= 0.5 on) and Float, `sprite` for Sprite).
    struct Key {
        float time = 0;
        float x = 0, y = 0, z = 0, w = 0;
        std::any sprite;
    };
    struct Track {
        std::string path;  // descendant path from the animated object; "" for itself
        Property property = Property::Position;
        std::string name;                                     // Float tracks: the binding name
        std::function<void(GameObject&, float)> floatSetter;  // Float tracks
        std::vector<Key> keys;                                // sorted by time
    };
    struct AnimationEvent {
        float time = 0;
        std::string operation;
    };

    std::string name;
    /// Seconds; playback of a looping clip wraps at this length, others hold their last pose.
    float length = 1;
    bool loop = false;

    AnimationClip(std::string name, float length, bool loop = false);

    // Keys, added in any order; each returns the clip for chaining.
    AnimationClip& Position(float time, Vec3 localPosition, const std::string& path = "");
    AnimationClip& Rotation(float time, Vec3 localEuler, const std::string& path = "");
    AnimationClip& Scale(float time, Vec3 localScale, const std::string& path = "");
    AnimationClip& Color(float time, engine::Color color, const std::string& path = "");
    AnimationClip& Active(float time, bool active, const std::string& path = "");
    /// A picture (a SpritePtr for sprite renderers and images), shown through AnimTargets.
    AnimationClip& Sprite(float time, std::any sprite, const std::string& path = "");
    /// A flip-book: `frames` shown one after another from time 0, `fps` frames per second.
    AnimationClip& SpriteFrames(const std::vector<std::any>& frames, float fps,
                                const std::string& path = "");
    /// A float driven through `setter` (set once per track `name` and path; later calls with
    /// the same name add keys).
    AnimationClip& Float(const std::string& name, float time, float value,
                         std::function<void(GameObject&, float)> setter = nullptr,
                         const std::string& path = "");
    /// Calls operation `operation` on the animated object when playback passes `time`.
    AnimationClip& Event(float time, const std::string& operation);

    /// Applies the pose at `time` seconds (clamped to [0, length]) to `root` and descendants.
    void Sample(GameObject& root, float time) const;
    /// Events with a time in [from, to) (seconds of clip time, from <= to, both in
    /// [0, length]); `includeEnd` also takes events at exactly `to`.
    void EventsBetween(float from, float to, bool includeEnd,
                       std::vector<const AnimationEvent*>& out) const;

    const std::vector<Track>& tracks() const { return m_tracks; }
    const std::vector<AnimationEvent>& events() const { return m_events; }

  private:
    Track& TrackFor(Property p, const std::string& path, const std::string& name = "");
    void AddKey(Track& t, Key k);

    std::vector<Track> m_tracks;
    std::vector<AnimationEvent> m_events;  // sorted by time
};

}  // namespace engine
