#pragma once
// Typed events. A subscription lasts until it is disconnected, until its ScopedConnection
// goes away, or until the Object it was tied to is destroyed; a gone subscriber is never
// called. Subscribing or disconnecting from inside a handler is safe.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Object.h"

namespace engine {

/// A handle on one subscription.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<bool> alive) : m_alive(std::move(alive)) {}
    void Disconnect() {
        if (auto a = m_alive.lock()) *a = false;
        m_alive.reset();
    }
    bool connected() const {
        auto a = m_alive.lock();
        return a && *a;
    }

private:
    std::weak_ptr<bool> m_alive;
};

/// Disconnects its subscription when it goes out of scope (or is reassigned).
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : m_c(std::move(c)) {}  // NOLINT(google-explicit-constructor)
    ScopedConnection(ScopedConnection&& o) noexcept : m_c(std::exchange(o.m_c, {})) {}
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            m_c.Disconnect();
            m_c = std::exchange(o.m_c, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { m_c.Disconnect(); }
    void Disconnect() { m_c.Disconnect(); }
    bool connected() const { return m_c.connected(); }

private:
    Connection m_c;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    /// Subscribes until the returned connection is disconnected.
    Connection Subscribe(Handler fn) { return Add(std::move(fn), nullptr); }
    /// Subscribes until disconnected or until `owner` is destroyed.
    Connection Subscribe(const Object& owner, Handler fn) { return Add(std::move(fn), &owner); }
    /// Subscribes a member function of an Object (component) for as long as it lives.
    template <class C>
    Connection Subscribe(C* owner, void (C::*method)(Args...)) {
        return Add([owner, method](Args... a) { (owner->*method)(a...); }, owner);
    }

    /// Calls every live subscriber in subscription order. Subscribers added meanwhile wait
    /// for the next call.
    void Invoke(Args... args) {
        const size_t n = m_slots.size();
        ++m_depth;
        for (size_t i = 0; i < n && i < m_slots.size(); ++i) {
            std::shared_ptr<Slot> s = m_slots[i];  // keeps the handler alive through the call
            if (s->Live()) s->fn(args...);
        }
        if (--m_depth == 0) Prune();
    }
    void operator()(Args... args) { Invoke(args...); }
    void Clear() {
        for (auto& s : m_slots) *s->alive = false;
        if (m_depth == 0) m_slots.clear();
    }
    /// Number of live subscribers.
    size_t subscriberCount() const {
        size_t c = 0;
        for (auto& s : m_slots) c += s->Live() ? 1 : 0;
        return c;
    }

private:
    struct Slot {
        Handler fn;
        std::shared_ptr<bool> alive = std::make_shared<bool>(true);
        std::weak_ptr<const char> owner;
        bool hasOwner = false;
        bool Live() const { return *alive && (!hasOwner || !owner.expired()); }
    };
    Connection Add(Handler fn, const Object* owner) {
        auto s = std::make_shared<Slot>();
        s->fn = std::move(fn);
        if (owner) {
            s->owner = owner->LifeToken();
            s->hasOwner = true;
        }
        m_slots.push_back(s);
        return Connection(s->alive);
    }
    void Prune() {
        std::erase_if(m_slots, [](const std::shared_ptr<Slot>& s) { return !s->Live(); });
    }
    std::vector<std::shared_ptr<Slot>> m_slots;
    int m_depth = 0;
};

}  // namespace engine
