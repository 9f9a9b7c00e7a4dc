/*
 * Turns the frame's touches into pointer callbacks on UI components. Each touch that begins over a
 * graphic gets a Press record holding its handlers, and later phases of that finger are matched to
 * it by id, so the callbacks stay with the handlers found at the start even when the finger leaves
 * them. A press ends either as a drag or as a possible click, not both. The hit tests are static
 * and use none of this state.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {
EventSystem* g_current = nullptr;

// The nearest component at or above `go` that handles pointers (and takes drags if asked).
Component* FindHandler(GameObject* go, bool wantDrag) {
    // The walk starts at `go` itself, and a null `go` gives null. A disabled handler is passed
    // over, so the press falls to one further up.
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject().components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (h && c->enabled() && (!wantDrag || h->WantsDrag())) return c.get();
        }
    return nullptr;
}
PointerHandler* AsHandler(Component* c) {
    return dynamic_cast<PointerHandler*>(c);
}
}  // namespace

EventSystem::EventSystem() : m_previous(g_current) {
    g_current = this;
}
EventSystem::~EventSystem() {
    // Only the current system hands back to its predecessor; destroying an older one leaves the
    // newer in place.
    if (g_current == this) g_current = m_previous;
}
EventSystem* EventSystem::current() {
    return g_current;
}

Graphic* EventSystem::RaycastTop(Vec2 p) {
    auto canvases = Canvas::all();
    // Highest sorting order first: it draws last, on top.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        auto hits = (*it)->Raycast(p);
        if (!hits.empty()) return hits.front();
    }
    return nullptr;
}

bool EventSystem::IsPointerOverUI(Vec2 p) {
    return RaycastTop(p) != nullptr;
}

bool EventSystem::IsPointerOverGameObject() const {
    for (const Touch& t : Input::touches())
        if (IsPointerOverUI(t.position)) return true;
    return IsPointerOverUI(Input::mousePosition());
}

EventSystem::Press* EventSystem::Find(int id) {
    for (auto& p : m_presses)
        if (p.id == id) return &p;
    return nullptr;
}

void EventSystem::FrameBegin() {
    // Copy: handlers may change input-independent state, never the touch list, but be safe.
    std::vector<Touch> touches = Input::touches();
    for (const Touch& t : touches) {
        PointerEvent ev{t.fingerId, t.position, t.deltaPosition, t.position};
        if (t.phase == TouchPhase::Began) {
            // A finger id has at most one record, so a leftover press with this id is dropped
            // first.
            std::erase_if(m_presses, [&](const Press& p) { return p.id == t.fingerId; });
            Graphic* g = RaycastTop(t.position);
            // With no record stored, the later phases of this finger are ignored below.
            if (!g) continue;
            Press p;
            p.id = t.fingerId;
            p.start = p.last = t.position;
            p.handler = FindHandler(&g->gameObject(), false);
            p.dragHandler = FindHandler(&g->gameObject(), true);
            if (p.handler) {
                m_selected = &p.handler->gameObject();
                if (auto* h = AsHandler(p.handler.get())) h->OnPointerDown(ev);
            }
            m_presses.push_back(p);
            continue;
        }
        Press* p = Find(t.fingerId);
        if (!p) continue;
        ev.pressPosition = p->start;
        ev.delta = t.position - p->last;
        p->last = t.position;
        if (t.phase == TouchPhase::Moved) {
            // Distance is measured from the start, not per frame: with a threshold of 10, going
            // from (100, 100) to (106, 108) is exactly 10 and starts a drag whose first delta is
            // (6, 8).
            if (!p->dragging && p->dragHandler &&
                Vec2::Distance(t.position, p->start) >= dragThreshold) {
                p->dragging = true;
                // A drag cancels the press of a button inside a scroll view.
                if (p->handler && p->handler != p->dragHandler)
                    if (auto* h = AsHandler(p->handler.get())) h->OnPointerUp(ev);
                if (auto* d = AsHandler(p->dragHandler.get())) {
                    PointerEvent first = ev;
                    first.delta = t.position - p->start;
                    d->OnBeginDrag(first);
                    d->OnDrag(first);
                }
            } else if (p->dragging) {
                if (auto* d = AsHandler(p->dragHandler.get())) d->OnDrag(ev);
            }
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // Copied because `p` points into m_presses, which the erase changes.
            Press done = *p;
            std::erase_if(m_presses, [&](const Press& q) { return q.id == t.fingerId; });
            if (done.dragging) {
                if (auto* d = AsHandler(done.dragHandler.get())) d->OnEndDrag(ev);
                continue;
            }
            auto* h = AsHandler(done.handler.get());
            if (!h) continue;
            h->OnPointerUp(ev);
            // A cancelled touch gets the up but no click. The handler is tested again since
            // OnPointerUp may have destroyed it.
            if (t.phase != TouchPhase::Ended || !done.handler) continue;
            Graphic* g = RaycastTop(t.position);
            // Handlers are compared, not graphics, so releasing over another child of the same
            // button still clicks.
            if (g && FindHandler(&g->gameObject(), false) == done.handler.get())
                h->OnPointerClick(ev);
        }
    }
}

}  // namespace engine
