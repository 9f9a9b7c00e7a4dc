#pragma once
// An object in a scene: a name, tag, layer, active flag, a Transform and components.
// Objects are created and destroyed through the Engine (or the free functions in Engine.h);
// hold them with Ref<GameObject> across frames.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace engine {

class Engine;

class GameObject : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    GameObject(Engine& engine, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    Engine& engine() const { return *m_engine; }

    bool activeSelf() const { return m_activeSelf; }
    /// Active itself and all of its parents.
    bool activeInHierarchy() const;
    /// Activates or deactivates the object; components get OnEnable/OnDisable, and deactivation
    /// stops their routines.
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    /// Destroy() has been called on it (it goes at the end of the frame).
    bool destroyRequested() const { return m_destroyRequested; }
    /// Path from the root, e.g. "Canvas/Panel/OnClickStart".
    std::string path() const;

    /// Adds a component constructed from `args`. Outside a scene or template build it is
    /// awoken at once (if the object is active); inside one, when the build ends.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        if constexpr (std::is_copy_constructible_v<T>) {
            c->m_cloner = [](const Component& src) -> std::unique_ptr<Component> {
                return std::make_unique<T>(static_cast<const T&>(src));
            };
        }
        Attach(std::move(c));
        return raw;
    }

    /// The first component of type T (or derived), or nullptr.
    template <class T>
    T* GetComponent() const {
        for (auto& c : m_components)
            if (!c->m_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : m_components)
            if (!c->m_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// Depth first through this object and its descendants; inactive ones only if asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : m_transform.children())
            if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    /// This object or the nearest parent with a T.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &m_transform; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    /// Calls the operation `name` on every component that exposes it.
    void SendMessage(const std::string& name);

    /// The first active object with this name (or path "A/B/C"), as GameObject.Find does.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class Engine;
    friend class Transform;
    friend class Component;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* c : m_transform.children())
            c->gameObject().CollectInChildren<T>(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> c);
    // Delivers OnEnable/OnDisable after activity in the hierarchy may have changed.
    void HierarchyChanged();
    void RefreshActivity(bool parentActive);

    Engine* m_engine;
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
    bool m_activeSelf = true;
    bool m_lastActiveInHierarchy = true;
    bool m_destroyRequested = false;
    bool m_dying = false;
    bool m_dontDestroyOnLoad = false;
    size_t m_slot = 0;  // index in the engine's object list
};

template <class T>
T* Component::GetComponent() const { return m_gameObject->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const { return m_gameObject->GetComponentInParent<T>(); }
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
