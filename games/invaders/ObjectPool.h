#pragma once
// A fixed set of copies of one template, handed out and taken back instead of being created
// and destroyed during play. The pool never grows after construction.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace Invaders {

template <class T>
class ObjectPool {
  public:
    ObjectPool() = default;
    /// `count` inactive copies of the template `prefab` (children of `owner` when given), in
    /// creation order. A template without a T gives an empty slot that is skipped.
    ObjectPool(const std::string& prefab, int count, engine::Transform* owner = nullptr) {
        for (int i = 0; i < count; ++i) {
            engine::GameObject* o = engine::Instantiate(prefab, {}, {}, owner);
            if (!o) continue;
            T* t = o->GetComponent<T>();
            o->SetActive(false);
            if (t) m_items.emplace_back(t);
        }
    }
    /// The first item whose object is inactive, activated; null when all are in use.
    T* GetObject() {
        for (auto& r : m_items)
            if (T* t = r.get(); t && !t->gameObject().activeSelf()) {
                t->gameObject().SetActive(true);
                return t;
            }
        return nullptr;
    }
    /// Deactivates `obj` and keeps it in the pool.
    void PoolObject(T* obj) {
        if (!obj) return;
        obj->gameObject().SetActive(false);
        if (std::none_of(m_items.begin(), m_items.end(),
                         [obj](const engine::Ref<T>& r) { return r.get() == obj; }))
            m_items.emplace_back(obj);
    }
    /// The items in use, in pool order.
    std::vector<T*> GetActive() const {
        std::vector<T*> out;
        for (auto& r : m_items)
            if (T* t = r.get(); t && t->gameObject().activeSelf()) out.push_back(t);
        return out;
    }
    size_t size() const { return m_items.size(); }
    /// Destroys the items not in use (for an owner that goes away; items in flight destroy
    /// themselves when they find no owner to return to).
    void DestroyIdle() {
        for (auto& r : m_items)
            if (T* t = r.get(); t && !t->gameObject().activeSelf()) engine::Destroy(&t->gameObject());
    }

  private:
    std::vector<engine::Ref<T>> m_items;
};

}  // namespace Invaders
