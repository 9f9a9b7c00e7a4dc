/*
 * Keeps ground ahead of the camera by moving existing blocks to the front, at most one per frame.
 * When the camera passes maxPosX, Update rolls the prefix size, height step and gap once, and
 * ObstacleGenerate and BlockGenerated both work from these values. The obstacles must come first:
 * they are placed relative to the old front, and BlockGenerated overwrites maxPosX.
 */
#include "games/ninja/PlatformGenerate.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "games/ninja/GameManagerNinjaRun.h"

namespace ninja {

using engine::Random;
using engine::Vec3;

namespace {
// The sentinels of the searches: a block further out than these does not count.
constexpr float kFar = 9000000;
}  // namespace

void PlatformGenerate::Awake() {
    sizeObstacles = static_cast<int>(Obstacles.size());
    cam = engine::Camera::main();
}

void PlatformGenerate::Start() {
    if (Blocks.size() >= 3 && Blocks[1] && Blocks[2])
        spriteWidth =
            std::fabs(Blocks[1]->transform().position().x - Blocks[2]->transform().position().x);
    maxPosX = -2;
    for (const auto& b : Blocks)
        if (b) maxPosX = std::max(maxPosX, b->transform().position().x);
    randSize = static_cast<int>(Blocks.size());
}

void PlatformGenerate::Update() {
    if (!cam) cam = engine::Camera::main();
    if (!cam || Blocks.size() < 3) return;
    camPosX = cam->transform().position().x;
    if (camPosX <= maxPosX) return;
    const int n = static_cast<int>(Blocks.size());
    // The integer Range leaves out its upper bound, as its use for an index below needs, so with 8
    // blocks the prefix holds 2 to 8.
    randSize = n - Random::Range(0, n - 1);
    randY = Random::Range(-kMaxStep, kMaxStep);
    randX = Random::Range(kMinGap, kMaxGap);
    ObstacleGenerate();
    BlockGenerated();
}

float PlatformGenerate::BlockWidth(int i) const {
    if (i < 0 || i >= static_cast<int>(Blocks.size()) || !Blocks[static_cast<size_t>(i)]) return 0;
    auto* sr = Blocks[static_cast<size_t>(i)]->GetComponent<engine::SpriteRenderer>();
    return sr ? sr->bounds().width : 0;
}

int PlatformGenerate::FindMinBlock() const {
    // Fallback when the prefix holds no live block. Update's demand for at least 3 blocks keeps
    // index 1 in range, and callers test the entry for null.
    int best = 1;
    float min = kFar;
    const int n = std::min(randSize, static_cast<int>(Blocks.size()));
    for (int i = 0; i < n; ++i) {
        if (!Blocks[static_cast<size_t>(i)]) continue;
        const float x = Blocks[static_cast<size_t>(i)]->transform().position().x;
        if (x < min) {
            min = x;
            best = i;
        }
    }
    return best;
}

int PlatformGenerate::FindMaxBlock() const {
    int best = 1;
    float max = -kFar;
    for (int i = 0; i < static_cast<int>(Blocks.size()); ++i) {
        if (!Blocks[static_cast<size_t>(i)]) continue;
        const float x = Blocks[static_cast<size_t>(i)]->transform().position().x;
        if (x > max) {
            max = x;
            best = i;
        }
    }
    return best;
}

// ObstacleGenerate and BlockGenerated each call this and must get the same block. They do, because
// no block position, randSize or camPosX changes between the two calls.
int PlatformGenerate::BlockToRecycle() const {
    const int a = FindMinBlock();
    if (!Blocks[static_cast<size_t>(a)]) return a;
    // The leftmost block of a short prefix can be the one the ninja stands on: moving it would
    // pull the ground away under the player. Such a block stays; the leftmost of all goes.
    const float viewLeft = camPosX - (cam ? cam->orthographicSize * cam->effectiveAspect() : 0.0f);
    const float right =
        Blocks[static_cast<size_t>(a)]->transform().position().x + BlockWidth(a) / 2;
    // With a half view width of 14 and the camera at 50, the view starts at 36; a block 16 wide at
    // x 30 ends at 38 and is still visible, so the whole list is searched instead.
    if (right < viewLeft) return a;
    int leftmost = a;
    for (int i = 0; i < static_cast<int>(Blocks.size()); ++i)
        if (Blocks[static_cast<size_t>(i)] &&
            Blocks[static_cast<size_t>(i)]->transform().position().x <
                Blocks[static_cast<size_t>(leftmost)]->transform().position().x)
            leftmost = i;
    return leftmost;
}

void PlatformGenerate::ObstacleGenerate() {
    const int a = BlockToRecycle();
    const int b = FindMaxBlock();
    spriteWidth = BlockWidth(b);
    const float c = BlockWidth(a);
    const float distance = spriteWidth / 2 + c / 2;
    CoinGenerate(distance);

    const float z = transform().position().z;
    // Left edge of the block's new place. With a front block 16 wide, a new one 6 wide and a gap
    // of 2, this is maxPosX + 10, and the new centre, maxPosX + distance + randX, is maxPosX + 13.
    const float left = maxPosX + spriteWidth / 2 + randX;
    // A list changed after creation never reads past its end.
    const int choices = std::min(sizeObstacles, static_cast<int>(Obstacles.size()));
    auto place = [&](float x) {
        if (choices <= 0) return;
        const std::string& tpl = Obstacles[static_cast<size_t>(Random::Range(0, choices))];
        engine::Instantiate(tpl, {x, kObstacleY, z});
    };
    // Wide blocks get a row of 1 to 3 with some jitter, a middle one a single obstacle at its
    // centre, a short one none.
    int k = 0;
    float jitter = 0;
    // Bounds are exclusive: a width of exactly 4 fails the last test below and gets no obstacle.
    if (c > 14) {
        k = Random::Range(2, 4);
        jitter = 0.5f;
    } else if (c > 10) {
        k = Random::Range(1, 4);
        jitter = 0.3f;
    } else if (c > 8.5f) {
        k = Random::Range(1, 3);
        jitter = 0.5f;
    } else if (c > 4) {
        place(maxPosX + distance + randX);
        return;
    } else {
        return;
    }
    // Dividing by k + 1 leaves room at both ends: for width 16 and 3 obstacles the step is 4, each
    // advance is 3.5 to 4.5, and the last one lands 10.5 to 13.5 from the left edge.
    const float step = c / static_cast<float>(k + 1);
    float x = left;
    for (int i = 0; i < k; ++i) {
        x += Random::Range(step - jitter, step + jitter);
        place(x);
    }
}

void PlatformGenerate::CoinGenerate(float distance) {
    GameManagerNinjaRun* gm = GameManagerNinjaRun::Instance();
    const float chance = gm ? gm->coinFrequency : 0.1f;
    // Without a manager the chance is 0.1, about one coin in ten blocks.
    if (Random::value() >= chance || coin.empty()) return;
    engine::Instantiate(
        coin, {maxPosX + distance + randX, randY + kCoinHeight, transform().position().z});
}

void PlatformGenerate::BlockGenerated() {
    const int a = BlockToRecycle();
    const int b = FindMaxBlock();
    spriteWidth = BlockWidth(b);
    const float c = BlockWidth(a);
    const Vec3 g = transform().position();
    engine::GameObject* block = Blocks[static_cast<size_t>(a)].get();
    // A missing block leaves maxPosX as it was, so the next frame rolls and tries again.
    if (!block) return;
    block->transform().SetPosition({maxPosX + spriteWidth / 2 + c / 2 + randX, g.y + randY, g.z});
    maxPosX = block->transform().position().x;
}

}  // namespace ninja
