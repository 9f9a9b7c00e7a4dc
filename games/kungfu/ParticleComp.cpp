/*
 * Moves an effect's renderers onto one sorting layer at start, adding the layer before the
 * renderers name it.
 */
#include "games/kungfu/ParticleComp.h"

#include "engine/GameObject.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/WorldRenderable.h"

namespace kungfu {

void ParticleComp::Start() {
    engine::SortingLayers::Add(kLayer);
    for (auto* r : GetComponentsInChildren<engine::WorldRenderable>(true)) {
        r->sortingLayerName = kLayer;
        r->sortingOrder = kOrder;
    }
}

}  // namespace kungfu
