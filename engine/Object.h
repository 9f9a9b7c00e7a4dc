#pragma once
// Base of everything the engine owns and game code refers to (objects and components).
// Each Object carries a life token; Ref<T> watches it, so a reference to something that has
// been destroyed reads as absent instead of dangling.
#include <memory>

namespace engine {

class Object {
public:
    Object() : m_life(std::make_shared<char>(0)) {}
    /// A copy is a new object with a life of its own.
    Object(const Object&) : m_life(std::make_shared<char>(0)) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    /// The token that Ref<T> observes; it expires when this object is deleted.
    std::weak_ptr<const char> LifeToken() const { return m_life; }

private:
    std::shared_ptr<const char> m_life;
};

/// A non-owning reference that reads as null once its target has been destroyed.
/// `if (ref)` and `ref->...` behave like a pointer that cannot dangle.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    Ref(T* p) : m_ptr(p) {  // NOLINT(google-explicit-constructor)
        if (p) m_life = static_cast<const Object*>(p)->LifeToken();
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}  // NOLINT

    /// The target, or nullptr when there is none or it has been destroyed.
    T* get() const { return (m_ptr && !m_life.expired()) ? m_ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }  // NOLINT(google-explicit-constructor)
    void reset() { m_ptr = nullptr; m_life.reset(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    T* m_ptr = nullptr;
    std::weak_ptr<const char> m_life;
};

}  // namespace engine
