/*
 * Caches whether an object is active in its hierarchy and passes changes down the transform tree,
 * delivering OnEnable and OnDisable on the way. SetActive changes the object's own flag, then
 * HierarchyChanged starts from the parent's cached value and RefreshActivity recurses into the
 * children. Components are owned here and announced to the engine when attached; the static
 * lookups go to Engine::Get().
 */
#include "engine/GameObject.h"

#include "engine/Engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string n)
    : name(std::move(n)), m_engine(&engine), m_transform(*this) {}

GameObject::~GameObject() {
    // Components go before the transform (members are destroyed in reverse order), so their
    // destructors may still read it.
    m_components.clear();
}

bool GameObject::activeInHierarchy() const { return m_lastActiveInHierarchy; }

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    HierarchyChanged();
}

void GameObject::HierarchyChanged() {
    const Transform* p = m_transform.parent();
    // A root counts as having an active parent.
    RefreshActivity(p ? p->gameObject().activeInHierarchy() : true);
}

void GameObject::RefreshActivity(bool parentActive) {
    const bool now = parentActive && m_activeSelf && !m_dying;
    if (now != m_lastActiveInHierarchy) {
        m_lastActiveInHierarchy = now;
        // Callbacks may add components: index, and re-read the size.
        for (size_t i = 0; i < m_components.size(); ++i) {
            Component* c = m_components[i].get();
            if (c->m_destroyed) continue;
            if (now) {
                if (!c->m_awoken) {
                    if (m_engine->m_buildDepth == 0) m_engine->Awaken(c);
                } else if (c->m_enabled && !c->m_enableDelivered) {
                    // Set before the callback: if OnEnable calls SetActive(false), the nested pass
                    // sees the flag and delivers the matching OnDisable.
                    c->m_enableDelivered = true;
                    c->OnEnable();
                }
            } else {
                if (c->m_enableDelivered) {
                    c->m_enableDelivered = false;
                    c->OnDisable();
                }
                c->StopAllCoroutines();
            }
        }
    }
    const auto children = m_transform.children();  // callbacks may re-parent
    // Passes the member, not `now`, because a callback above may have changed the activity again.
    for (Transform* t : children) t->gameObject().RefreshActivity(m_lastActiveInHierarchy);
}

// The back pointers are set before the engine is told. The raw pointer stays valid when the vector
// grows, because only the unique_ptr moves.
void GameObject::Attach(std::unique_ptr<Component> c) {
    c->m_gameObject = this;
    c->m_engine = m_engine;
    Component* raw = c.get();
    m_components.push_back(std::move(c));
    m_engine->ComponentAttached(raw);
}

std::string GameObject::path() const {
    std::string p = name;
    for (const Transform* t = m_transform.parent(); t; t = t->parent()) p = t->gameObject().name + "/" + p;
    return p;
}

void GameObject::SendMessage(const std::string& op) {
    // Indexed with the size re-read, so components added by an operation are reached too.
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i].get();
        if (!c->m_destroyed && c->HasOperation(op)) c->CallOperation(op);
    }
}

GameObject* GameObject::Find(std::string_view nameOrPath) { return Engine::Get().Find(nameOrPath); }
GameObject* GameObject::FindWithTag(std::string_view t) { return Engine::Get().FindWithTag(t); }
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    return Engine::Get().FindGameObjectsWithTag(t);
}

}  // namespace engine
