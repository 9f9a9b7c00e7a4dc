#pragma once
// Pieces of the drawing tests' scenes: a picture that shows any misplaced texel, and the main
// camera looking at the world.
#include <algorithm>
#include <cstdint>

#include "engine/GameObject.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"

namespace render_test {

/// A picture with no two neighbours alike; `border` texels round it fade out (a panel with
/// soft edges); translucent, alpha varies from texel to texel. `seed` shifts the colours.
inline engine::Bitmap Busy(int w, int h, int border = 0, bool translucent = false, int seed = 0) {
    engine::Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = b.At(x, y);
            p[0] = static_cast<uint8_t>(x * 37 + y * 11 + seed);
            p[1] = static_cast<uint8_t>(y * 53 + x * 7);
            p[2] = static_cast<uint8_t>((x ^ y) * 29 + seed * 3);
            const int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
            p[3] = edge < border ? static_cast<uint8_t>(edge * 200 / border) : 255;
            if (translucent) p[3] = static_cast<uint8_t>((x * 71 + y * 43) % 5 * 60);
        }
    return b;
}

/// The main camera at z = -10 (seeing `orthographicSize` units up from the middle, if given).
inline engine::Camera* MainCamera(float orthographicSize = 0) {
    engine::GameObject* go = engine::NewObject("Main Camera");
    go->transform().SetPosition({0, 0, -10});
    auto* cam = go->AddComponent<engine::Camera>();
    if (orthographicSize > 0) cam->orthographicSize = orthographicSize;
    return cam;
}

}  // namespace render_test
