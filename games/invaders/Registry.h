#pragma once
// A class-wide list of components seen through one of their interfaces. Entries whose
// component has been destroyed read as gone and are skipped, so nothing in it can dangle.
#include <algorithm>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace Invaders {

template <class T>
class Registry {
  public:
    void Add(T* item) {
        auto* c = dynamic_cast<engine::Component*>(item);
        if (!c || Contains(item)) return;
        m_entries.push_back({engine::Ref<engine::Component>(c), item});
    }
    void Remove(T* item) {
        std::erase_if(m_entries, [item](const Entry& e) { return e.item == item || !e.owner; });
    }
    bool Contains(T* item) const {
        return std::any_of(m_entries.begin(), m_entries.end(),
                           [item](const Entry& e) { return e.item == item && e.owner; });
    }
    /// The live entries, in the order they were added.
    std::vector<T*> Items() const {
        std::vector<T*> out;
        for (const Entry& e : m_entries)
            if (e.owner) out.push_back(e.item);
        return out;
    }
    size_t size() const { return Items().size(); }
    void Clear() { m_entries.clear(); }

  private:
    struct Entry {
        engine::Ref<engine::Component> owner;
        T* item;
    };
    std::vector<Entry> m_entries;
};

}  // namespace Invaders
