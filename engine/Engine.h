#pragma once
// The engine: owns every object, the scene list and object templates, advances time and runs
// the frame. One engine is current at a time (the app's, or a test's); the free functions
// below (Instantiate, Destroy, ...) and Time, GameObject::Find and SceneManager use it.
//
// A frame (Tick):
//   1. a scene load requested during the previous frame happens here
//   2. time advances; subsystems' FrameBegin (input)
//   3. Start for components that have not started
//   4. as many fixed steps as scaled time requires: FixedUpdate, then subsystems' FixedStep
//   5. Update; then scheduled calls, timed routines and delayed destruction fall due
//   6. subsystems' Update (animation, tweens); LateUpdate
//   7. objects and components destroyed during the frame go (OnDisable, OnDestroy, delete)
//   8. subsystems' Render, then FrameEnd
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Subsystem.h"
#include "engine/Time.h"

namespace engine {

class Engine {
public:
    /// Builds a scene's objects. Runs between frames; components are awoken after it returns.
    using SceneBuilder = std::function<void()>;
    /// Builds one object (with children) of a template and returns its root.
    using TemplateBuilder = std::function<GameObject*()>;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The current engine (the one most recently constructed and still alive).
    static Engine& Get();
    static Engine* Current();

    // Frames.
    /// Runs one frame of `seconds` real time (scaled by the time scale for game time).
    void Tick(double seconds);
    /// Runs `n` frames of `seconds` each.
    void RunFrames(int n, double seconds = 1.0 / 60.0);
    TimeState& time() { return m_time; }

    // Objects.
    /// A new, empty, active object at the origin, optionally under `parent`.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    /// Destroys an object (with its children) at the end of the frame, or `delay` seconds later.
    void Destroy(GameObject* obj, float delay = 0);
    /// Removes a component at the end of the frame, or `delay` seconds later.
    void Destroy(Component* c, float delay = 0);
    /// Destroys at once. Not for the component whose code is running.
    void DestroyImmediate(GameObject* obj);
    /// Keeps a root object (the root of `obj`) alive through scene loads.
    void DontDestroyOnLoad(GameObject* obj);
    bool survivesSceneLoads(const GameObject* obj) const;

    /// First active object with this name, or at path "A/B/C" from a root.
    GameObject* Find(std::string_view nameOrPath) const;
    /// Like Find, but inactive objects count too.
    GameObject* FindIncludingInactive(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    /// First component of type T on an active object.
    template <class T>
    T* FindObjectOfType() const {
        for (auto& o : m_objects)
            if (o && !o->m_dying && o->activeInHierarchy())
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (auto& o : m_objects)
            if (o && !o->m_dying && o->activeInHierarchy())
                for (T* t : o->GetComponents<T>()) out.push_back(t);
        return out;
    }
    /// Every live object in creation order (entries may be null mid-frame).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return m_objects; }
    size_t objectCount() const;

    // Templates.
    void RegisterTemplate(const std::string& name, TemplateBuilder builder);
    bool HasTemplate(const std::string& name) const;
    /// An object made by a registered template, placed at `position` with `euler` rotation
    /// (local to `parent` if given). Unknown names give nullptr and a log line.
    GameObject* Instantiate(const std::string& templateName, Vec3 position = {}, Vec3 euler = {},
                            Transform* parent = nullptr);
    /// A copy of a live object with its children and copyable components ("name(Clone)").
    /// References held in copied fields keep pointing at what the original referred to.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

    // Scenes.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    /// The app's scenes in order; position 0 is where the app starts.
    void SetSceneList(std::vector<std::string> names);
    const std::vector<std::string>& sceneList() const { return m_sceneList; }
    /// Loads a scene from the list between frames. An unknown name or position writes a log
    /// line, changes nothing and returns false.
    bool LoadScene(const std::string& name);
    bool LoadScene(int index);
    /// Carries out a requested load now (the app does this before its first frame).
    void ProcessPendingSceneLoad();
    const std::string& activeSceneName() const { return m_activeScene; }
    int activeSceneIndex() const;
    /// Raised after a scene has been built and awoken, with its name.
    Event<const std::string&> sceneLoaded;

    // Subsystems.
    template <class T>
    T* AddSubsystem(std::unique_ptr<T> s) {
        T* raw = s.get();
        m_subsystemIndex[std::type_index(typeid(T))] = raw;
        m_subsystems.push_back(std::move(s));
        return raw;
    }
    template <class T>
    T* GetSubsystem() const {
        auto it = m_subsystemIndex.find(std::type_index(typeid(T)));
        return it == m_subsystemIndex.end() ? nullptr : static_cast<T*>(it->second);
    }

    /// While a build scope is open, new components wait to be awoken until it closes
    /// (scene and template builders run inside one).
    class BuildScope {
    public:
        explicit BuildScope(Engine& e) : m_e(e) { ++m_e.m_buildDepth; }
        ~BuildScope() {
            if (--m_e.m_buildDepth == 0) m_e.FlushAwake();
        }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Engine& m_e;
    };

private:
    friend class GameObject;
    friend class Component;

    struct DelayedDestroy {
        Ref<Object> target;
        GameObject* object = nullptr;
        Component* component = nullptr;
        double due = 0;
    };

    void ComponentAttached(Component* c);
    void Awaken(Component* c);
    void FlushAwake();
    void ProcessStarts();
    void FlushDestroys();
    void DestroyObjectNow(GameObject* obj);
    void DestroyComponentNow(Component* c);
    void CompactLists();
    void DoLoadScene(const std::string& name);
    void RunScheduler();
    GameObject* CloneRecursive(const GameObject& src, Transform* parent);
    GameObject* FindImpl(std::string_view nameOrPath, bool includeInactive) const;

    TimeState m_time;
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<Component*> m_components;          // every attached component, creation order
    std::vector<Ref<Component>> m_pendingAwake;
    std::vector<Ref<Component>> m_pendingStart;
    std::vector<Ref<Component>> m_scheduled;       // components with routines or invokes
    std::vector<Ref<GameObject>> m_destroyObjects;
    std::vector<Ref<Component>> m_destroyComponents;
    std::vector<DelayedDestroy> m_delayed;
    bool m_needsCompaction = false;
    int m_buildDepth = 0;

    std::unordered_map<std::string, TemplateBuilder> m_templates;
    std::unordered_map<std::string, SceneBuilder> m_scenes;
    std::vector<std::string> m_sceneList;
    std::string m_activeScene;
    std::string m_pendingScene;
    bool m_hasPendingScene = false;

    std::vector<std::unique_ptr<Subsystem>> m_subsystems;
    std::unordered_map<std::type_index, Subsystem*> m_subsystemIndex;
    Engine* m_previous = nullptr;
};

// Free functions on the current engine, as game code writes them.
inline GameObject* Instantiate(const std::string& templateName, Vec3 position = {}, Vec3 euler = {},
                               Transform* parent = nullptr) {
    return Engine::Get().Instantiate(templateName, position, euler, parent);
}
inline GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr) {
    return Engine::Get().Instantiate(original, parent);
}
inline void Destroy(GameObject* obj, float delay = 0) { Engine::Get().Destroy(obj, delay); }
inline void Destroy(Component* c, float delay = 0) { Engine::Get().Destroy(c, delay); }
inline void DontDestroyOnLoad(GameObject* obj) { Engine::Get().DontDestroyOnLoad(obj); }
/// A new object in the current engine.
inline GameObject* NewObject(std::string name, Transform* parent = nullptr) {
    return Engine::Get().CreateObject(std::move(name), parent);
}

/// Scene loading as game code writes it.
class SceneManager {
public:
    static bool LoadScene(const std::string& name) { return Engine::Get().LoadScene(name); }
    static bool LoadScene(int index) { return Engine::Get().LoadScene(index); }
    static const std::string& GetActiveSceneName() { return Engine::Get().activeSceneName(); }
    static int GetActiveSceneIndex() { return Engine::Get().activeSceneIndex(); }
};

}  // namespace engine
