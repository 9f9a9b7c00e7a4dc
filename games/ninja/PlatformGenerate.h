#pragma once
// The endless ground of the run: a fixed set of platform blocks, each with a sprite, is
// recycled. Whenever the camera passes the front block, the leftmost block of a random prefix
// of the list jumps to the front, after a random gap (1.7 to 2.7 units) and at a random height
// step (within 0.7 of the generator's y), carrying obstacles by its width and, now and then, a
// time coin. Blocks stand with their top edge at their y.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace engine {
class Camera;
}

namespace ninja {

class PlatformGenerate : public engine::Component {
  public:
    /// Gap before a new block, world units.
    static constexpr float kMinGap = 1.7f, kMaxGap = 2.7f;
    /// Height step of a new block from the generator's y, world units.
    static constexpr float kMaxStep = 0.7f;
    /// Height obstacles are placed at (they drop onto the block).
    static constexpr float kObstacleY = 1.2f;
    /// Height of a coin above the block's top.
    static constexpr float kCoinHeight = 1;

    // Set by the scene.
    /// The platform blocks (at least 3).
    std::vector<engine::Ref<engine::GameObject>> Blocks;
    /// Obstacle templates, chosen uniformly.
    std::vector<std::string> Obstacles;
    /// The coin template.
    std::string coin;

    // Run-time state.
    int sizeObstacles = 0;
    engine::Ref<engine::Camera> cam;
    /// x of the front (rightmost) block.
    float maxPosX = -2;
    float camPosX = 0;
    /// Width of the front block.
    float spriteWidth = 0;
    /// Size of the prefix of Blocks searched for the block to recycle.
    int randSize = 0;
    /// The gap before, and the height step of, the next block.
    float randX = 0;
    float randY = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    /// Places the obstacles and the coin of the block about to move to the front.
    void ObstacleGenerate();
    /// Moves the block to recycle to the front.
    void BlockGenerated();
    /// The block with the smallest x among the first randSize blocks.
    int FindMinBlock() const;
    /// The block with the largest x.
    int FindMaxBlock() const;
    /// A coin above the new block's centre, with the manager's coinFrequency as its chance.
    void CoinGenerate(float distance);

    /// Width of block `i`'s sprite (0 when it has none).
    float BlockWidth(int i) const;

  private:
    /// The block FindMinBlock gives, or the leftmost of all when that one is still in view.
    int BlockToRecycle() const;
};

}  // namespace ninja
