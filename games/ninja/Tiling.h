#pragma once
// A background tile that copies itself sideways before the camera reaches its edge, and goes
// once the camera is 15 units past it. The copy keeps the tile's parent (a parallax layer).
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Camera;
}

namespace ninja {

class Tiling : public engine::Component {
  public:
    /// How far behind the camera (world units) a tile is destroyed.
    static constexpr float kBehindLimit = 15;

    // Set by the scene.
    /// Makes the neighbour this many units before the camera reaches the edge.
    int offsetX = 2;
    /// Has a neighbour on that side.
    bool hasRight = false;
    bool hasLeft = false;
    /// Mirrors each new neighbour's x scale (seamless for pictures that do not tile).
    bool reverseScale = false;

    // Run-time state.
    float spriteWidth = 0;
    engine::Ref<engine::Camera> cam;

    void Awake() override;
    void Start() override;
    void Update() override;

    /// Copies the tile one width to the right (dir 1) or the left (dir -1).
    void NewPlatformer(int dir);
};

}  // namespace ninja
