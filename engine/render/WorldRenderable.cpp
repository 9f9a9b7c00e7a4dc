/*
 * Gives each world drawable a unique creation number and ties its renderer registration to
 * enabling, with a flag that stops it registering or unregistering twice in a row.
 */
#include "engine/render/WorldRenderable.h"

#include "engine/render/Renderer.h"

namespace engine {
namespace {
unsigned long long g_serial = 0;
}

WorldRenderable::WorldRenderable() : m_serial(++g_serial) {}
// The copy takes a fresh serial and starts unregistered, whatever the source's state.
WorldRenderable::WorldRenderable(const WorldRenderable& o)
    : Component(o),
      sortingLayerName(o.sortingLayerName),
      sortingOrder(o.sortingOrder),
      m_serial(++g_serial) {}
WorldRenderable::~WorldRenderable() {
    if (m_registered) Renderer::Unregister(this);
}
void WorldRenderable::OnEnable() {
    if (!m_registered) Renderer::Register(this);
    m_registered = true;
}
void WorldRenderable::OnDisable() {
    if (m_registered) Renderer::Unregister(this);
    m_registered = false;
}

}  // namespace engine
