#pragma once
// Base of scene components that exist once: Instance() finds the scene's one T, or makes an
// object named after T with a T on it, and caches it until that object is destroyed.
// `Base` is the component class T builds on (engine::Component unless T extends another).
#include "engine/Engine.h"

namespace Invaders {

template <class T, class Base = engine::Component>
class Singleton : public Base {
  public:
    /// The scene's instance (found or created).
    static T* Instance() {
        if (T* t = s_instance.get()) return t;
        engine::Engine& e = engine::Engine::Get();
        T* found = e.FindObjectOfType<T>();
        if (!found) {
            engine::GameObject* o = e.CreateObject("Singleton");
            found = o->AddComponent<T>();
            o->name = found->TypeName();
        }
        s_instance = found;
        return found;
    }
    /// The cached instance without creating one (null if none yet).
    static T* Existing() { return s_instance.get(); }

  private:
    static inline engine::Ref<T> s_instance;
};

}  // namespace Invaders
