#pragma once
// Routes touches and the mouse to the UI, before the world sees them. Add it to the engine
// after the InputSystem (its FrameBegin reads that frame's touches):
//     engine.AddSubsystem(std::make_unique<EventSystem>());
// A press that begins over a raycast target goes to the nearest PointerHandler at or above
// that graphic (down, up, click when released over it without dragging); a drag of more than
// dragThreshold pixels goes to the nearest handler that wants drags (a scroll view).
// World code (physics presses) asks IsPointerOverUI first and skips presses the UI takes.
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Subsystem.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Graphic;

class EventSystem : public Subsystem {
  public:
    EventSystem();
    ~EventSystem() override;
    /// The event system most recently created and still alive, or null.
    static EventSystem* current();

    /// Whether a raycast target of an on-screen canvas of the current engine lies under the
    /// point (screen pixels from the bottom left). Works without an EventSystem too.
    static bool IsPointerOverUI(Vec2 screenPx);
    /// The topmost raycast target under the point, or null.
    static Graphic* RaycastTop(Vec2 screenPx);
    /// Whether a touch or the mouse of this frame is over the UI (Unity-style helper).
    bool IsPointerOverGameObject() const;

    /// The control last pressed (or set), or null.
    GameObject* selectedGameObject() const { return m_selected.get(); }
    void SetSelectedGameObject(GameObject* go) { m_selected = go; }
    /// Pixels a press must move before it becomes a drag.
    float dragThreshold = 10;

    void FrameBegin() override;

  private:
    struct Press {
        int id = 0;
        Ref<Component> handler;      // pressed PointerHandler (as its component)
        Ref<Component> dragHandler;  // nearest handler taking drags
        Vec2 start, last;
        bool dragging = false;
    };
    Press* Find(int id);
    std::vector<Press> m_presses;
    Ref<GameObject> m_selected;
    EventSystem* m_previous = nullptr;
};

}  // namespace engine
