#include "characters/FramingLayout.h"

#include <algorithm>

#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"

namespace characters {
namespace {
// Room a layout needs beside the frame, in canvas units: above and below it for the tall one
// (title, hint and buttons as on a phone), left and right of it for the wide one.
constexpr float kTallBand = 380;
constexpr float kWideBand = 300;

void Place(engine::RectTransform* rt, engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size,
           float scale = 1) {
    if (!rt) return;
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    rt->transform().SetLocalScale({scale, scale, 1});
}
}  // namespace

FramingLayout::Shape FramingLayout::ShapeFor(float w, float h) const {
    if ((h - frame) / 2 >= kTallBand) return Shape::Tall;
    if ((w - frame) / 2 >= kWideBand) return Shape::Wide;
    return Shape::Squat;
}

void FramingLayout::Arrange(float w, float h) {
    const Shape shape = ShapeFor(w, h);
    if (shape == Shape::Tall || (shape == Shape::Squat && !squeeze)) {
        for (const Placement& p : m_built) Place(p.rt.get(), p.anchor, p.pos, p.size, p.scale);
        return;
    }
    // A button keeps its size (its label is laid out for it) and is scaled instead.
    auto button = [](engine::RectTransform* rt, engine::Vec2 anchor, engine::Vec2 pos,
                     float scale) {
        if (rt) Place(rt, anchor, pos, rt->sizeDelta, scale);
    };
    if (shape == Shape::Wide) {
        // The words fill the left band under the way back; the buttons stand on the right.
        const float band = (w - frame) / 2, col = band - 60;
        Place(back.get(), {0, 1}, {90, -90}, {130, 130});
        Place(title.get(), {0, 0.5f}, {band / 2, 160}, {col, 220});
        Place(hint.get(), {0, 0.5f}, {band / 2, -120}, {col, 300});
        const float step = 200, top = step * static_cast<float>(buttons.size() - 1) / 2;
        for (size_t i = 0; i < buttons.size(); ++i) {
            engine::RectTransform* b = buttons[i].get();
            if (!b) continue;
            button(b, {1, 0.5f}, {-band / 2, top - step * static_cast<float>(i)},
                   std::min(1.0f, col / std::max(b->sizeDelta.x, 1.0f)));
        }
        return;
    }
    // Thin bands: the title beside the way back, a smaller hint under it, the button below
    // the frame, each as large as its band allows (their text shrinks to fit).
    const float bandV = std::max(0.0f, (h - frame) / 2);
    const float top = std::max(bandV, 150.0f), bottom = std::max(bandV, 110.0f);
    const float icon = std::min(130.0f, top * 0.55f);
    Place(back.get(), {0, 1}, {80, -std::min(90.0f, top / 2)}, {icon, icon});
    Place(title.get(), {0.5f, 1}, {60, -top * 0.3f}, {800, std::min(110.0f, top * 0.45f)});
    Place(hint.get(), {0.5f, 1}, {60, -top * 0.72f}, {800, top * 0.36f});
    if (!buttons.empty() && buttons[0])
        button(buttons[0].get(), {0.5f, 0}, {0, bottom / 2},
               std::min(1.0f, (bottom - 40) / std::max(buttons[0]->sizeDelta.y, 1.0f)));
}

void FramingLayout::LateUpdate() {
    if (!canvas) return;
    if (m_built.empty()) {
        std::vector<engine::Ref<engine::RectTransform>> all{title, hint, back};
        all.insert(all.end(), buttons.begin(), buttons.end());
        for (const auto& rt : all)
            if (rt)
                m_built.push_back({rt, rt->anchorMin, rt->anchoredPosition, rt->sizeDelta,
                                   rt->transform().localScale().x});
    }
    const engine::Rect r = canvas->rect();
    if (r.width == m_w && r.height == m_h) return;
    m_w = r.width, m_h = r.height;
    Arrange(r.width, r.height);
}

}  // namespace characters
