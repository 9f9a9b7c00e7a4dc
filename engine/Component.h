#pragma once
// A behaviour attached to a GameObject. The engine calls, in this order:
//   Awake       once, when the component first exists on an active object (after the scene or
//               template that made it is fully built, so fields set by the builder are in place)
//   OnEnable    whenever it becomes enabled on an active object (right after Awake the first time)
//   Start       once, before its first FixedUpdate or Update (the whole scene exists by then)
//   FixedUpdate once per fixed step (0.02 s of scaled time)
//   Update      once per frame
//   LateUpdate  once per frame, after every Update, routine and scheduled call
//   OnDisable   when disabled, deactivated or about to be destroyed
//   OnDestroy   once, before the component is deleted (only if it was awoken)
// plus trigger/collision contacts (after the physics step) and press/release on its object.
// Timed routines and scheduled calls belong to the component: they end with it, when its
// object is destroyed or deactivated, or when the scene that holds it is left.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
class Collision2D;
class Engine;

/// Refers to a started routine, for StopCoroutine; reads as finished once it has ended.
class Coroutine {
public:
    Coroutine() = default;
    bool running() const { return !m_slot.expired(); }

private:
    friend class Component;
    std::weak_ptr<void> m_slot;
};

class Component : public Object {
public:
    Component() = default;
    /// A copy (for cloning objects) gets a fresh life: not attached, not awoken, no routines.
    Component(const Component& o);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject& gameObject() const { return *m_gameObject; }
    Transform& transform() const;
    /// The name of the component's object.
    const std::string& name() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return m_enabled; }
    /// Enables or disables the component (OnEnable / OnDisable when its object is active).
    void SetEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Lifecycle, in the order given above. Overrides need not call the base.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Contacts, delivered after the physics step to the components of both objects.
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(Collision2D& /*collision*/) {}
    virtual void OnCollisionStay2D(Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(Collision2D& /*collision*/) {}
    // A press that began on this object's collider, and its release (anywhere).
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    /// Released over the same collider it was pressed on.
    virtual void OnMouseUpAsButton() {}

    // Timed routines.
    /// Runs `routine` up to its first wait now, then once per frame after Update.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& c);
    void StopAllCoroutines();
    /// Number of routines still running.
    size_t runningCoroutines() const;

    // Operations by name, for scheduled calls and animation events.
    /// Makes member function `method` callable by `name`, typically in the constructor. The
    /// binding survives copying: a clone calls its own member.
    template <class T>
    void ExposeOperation(const std::string& name, void (T::*method)()) {
        m_operations[name] = [method](Component& c) { (static_cast<T&>(c).*method)(); };
    }
    /// Calls the operation exposed as `name`; false (with a log line) if there is none.
    bool CallOperation(const std::string& name);
    bool HasOperation(const std::string& name) const;

    // Scheduled calls, in scaled time.
    /// Calls the exposed operation `name` once after `delay` seconds.
    void Invoke(const std::string& name, float delay);
    /// Calls `fn` once after `delay` seconds; `name` identifies it for CancelInvoke.
    void Invoke(const std::string& name, float delay, std::function<void()> fn);
    /// Calls the exposed operation `name` after `first` seconds, then every `period` seconds.
    void InvokeRepeating(const std::string& name, float first, float period);
    void InvokeRepeating(const std::string& name, float first, float period, std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;
    bool IsInvoking() const;

    /// The class name without namespaces, e.g. "GameManager" (for state dumps and logs).
    std::string TypeName() const;

private:
    friend class Engine;
    friend class GameObject;

    struct RoutineSlot {
        Routine routine;
        bool running = false;        // inside resume: stopping is deferred
        bool stopRequested = false;
    };
    struct Scheduled {
        std::string name;
        std::function<void()> fn;
        double due = 0;
        double period = -1;  // < 0: once
        bool cancelled = false;
    };

    // Called by the engine once per frame.
    void TickRoutines();
    void TickInvokes(double now);
    void RegisterWithScheduler();

    GameObject* m_gameObject = nullptr;
    Engine* m_engine = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_enableDelivered = false;  // OnEnable called and OnDisable not yet
    bool m_started = false;
    bool m_destroyRequested = false;
    bool m_destroyed = false;
    bool m_scheduled = false;        // listed with the engine's routine/invoke scheduler
    size_t m_slot = 0;               // index in the engine's component list

    std::vector<std::shared_ptr<RoutineSlot>> m_routines;
    std::vector<Scheduled> m_invokes;
    std::unordered_map<std::string, std::function<void(Component&)>> m_operations;

    // How to copy this component when its object is cloned (null: cannot be copied).
    std::unique_ptr<Component> (*m_cloner)(const Component&) = nullptr;
};

}  // namespace engine
