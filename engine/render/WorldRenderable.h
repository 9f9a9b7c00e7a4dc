#pragma once
// Base of components drawn in the world by cameras: sprite renderers, world text, lines.
// They draw by sorting layer, then sorting order, then creation order. Fields are public.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class RenderContext;

class WorldRenderable : public Component {
  public:
    /// A name from SortingLayers (unknown names draw as "Default").
    std::string sortingLayerName = "Default";
    /// Higher draws later (on top) within a sorting layer.
    int sortingOrder = 0;

    WorldRenderable();
    WorldRenderable(const WorldRenderable& o);
    ~WorldRenderable() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Draws itself through the pass camera.
    virtual void Draw(RenderContext& ctx) = 0;
    /// Creation number, the last sort key.
    unsigned long long serial() const { return m_serial; }

  private:
    unsigned long long m_serial;
    bool m_registered = false;
};

}  // namespace engine
