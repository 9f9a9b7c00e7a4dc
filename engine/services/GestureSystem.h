#pragma once
// The gesture system: feeds the registered recognisers once per frame, after the components'
// Update, from the current Input (touches; on the desktop also the wheel, Shift, Control and
// the mouse). Recognisers are owned by whoever made them (usually a component, with a
// shared_ptr field); the system only watches them, so a recogniser that is dropped is
// disposed of and never called again.
//
//   auto pan = std::make_shared<PanGestureRecognizer>();
//   pan->StateUpdated = [this](GestureRecognizer& g) { ... };
//   GestureSystem::Get().AddGesture(pan);
//   ...
//   GestureSystem::Get().RemoveGesture(pan.get());   // or let `pan` go
#include <memory>
#include <vector>

#include "engine/Subsystem.h"
#include "engine/services/GestureRecognizer.h"

namespace engine {

class GestureSystem : public Subsystem {
  public:
    /// The current engine's gesture system, added to it on first use.
    static GestureSystem& Get();

    /// Starts feeding `gesture` (again, if it was already added: no duplicate).
    void AddGesture(const std::shared_ptr<GestureRecognizer>& gesture);
    /// Stops feeding `gesture`; it is not called again (not even to end).
    void RemoveGesture(const GestureRecognizer* gesture);
    /// Recognisers still registered and alive.
    size_t gestureCount() const;

    /// The gesture input of this frame, read from Input.
    static GestureInput ReadInput();
    /// One update of every recogniser from `input` (Update does this with ReadInput()).
    void Process(const GestureInput& input);

    void Update() override;

  private:
    std::vector<std::weak_ptr<GestureRecognizer>> m_gestures;
};

}  // namespace engine
