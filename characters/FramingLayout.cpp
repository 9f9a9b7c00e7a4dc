#include "characters/FramingLayout.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace characters {
namespace {
// Room a layout needs beside the frame, in canvas units: above and below it for the tall one
// (title, hint and button as on a phone), left and right of it for the wide one.
constexpr float kTallBand = 380;
constexpr float kWideBand = 300;

void Place(engine::RectTransform* rt, engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size) {
    if (!rt) return;
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
}

// The button keeps its size (its label is laid out for it) and is scaled instead.
void PlaceButton(engine::RectTransform* rt, engine::Vec2 anchor, engine::Vec2 pos, float scale) {
    if (!rt) return;
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = pos;
    rt->transform().SetLocalScale({scale, scale, 1});
}
constexpr float kButtonW = 640, kButtonH = 170;
}  // namespace

FramingLayout::Shape FramingLayout::ShapeFor(float w, float h) const {
    if ((h - frame) / 2 >= kTallBand) return Shape::Tall;
    if ((w - frame) / 2 >= kWideBand) return Shape::Wide;
    return Shape::Squat;
}

void FramingLayout::Arrange(float w, float h) {
    const float bandV = std::max(0.0f, (h - frame) / 2), bandH = std::max(0.0f, (w - frame) / 2);
    switch (ShapeFor(w, h)) {
        case Shape::Tall:
            Place(back, {0, 1}, {90, -120}, {130, 130});
            Place(title, {0.5f, 1}, {60, -180}, {820, 110});
            Place(hint, {0.5f, 1}, {0, -300}, {940, 120});
            PlaceButton(confirm, {0.5f, 0}, {0, 220}, 1);
            break;
        case Shape::Wide: {
            // The words fill the left band under the way back; the button stands on the right.
            const float col = bandH - 60;
            Place(back, {0, 1}, {90, -90}, {130, 130});
            Place(title, {0, 0.5f}, {bandH / 2, 160}, {col, 220});
            Place(hint, {0, 0.5f}, {bandH / 2, -120}, {col, 300});
            PlaceButton(confirm, {1, 0.5f}, {-bandH / 2, 0}, std::min(1.0f, col / kButtonW));
            break;
        }
        case Shape::Squat: {
            // Thin bands: the title beside the way back, a smaller hint under it, the button
            // below the frame, each as large as its band allows (their text shrinks to fit).
            const float top = std::max(bandV, 150.0f), bottom = std::max(bandV, 110.0f);
            const float row = std::min(110.0f, top * 0.45f);
            Place(back, {0, 1}, {80, -std::min(90.0f, top / 2)}, {std::min(130.0f, top * 0.55f),
                                                                 std::min(130.0f, top * 0.55f)});
            Place(title, {0.5f, 1}, {60, -top * 0.3f}, {800, row});
            Place(hint, {0.5f, 1}, {60, -top * 0.72f}, {800, top * 0.36f});
            PlaceButton(confirm, {0.5f, 0}, {0, bottom / 2},
                        std::min(1.0f, (bottom - 40) / kButtonH));
            break;
        }
    }
}

void FramingLayout::LateUpdate() {
    if (!canvas) return;
    const engine::Rect r = canvas->rect();
    if (r.width == m_w && r.height == m_h) return;
    m_w = r.width, m_h = r.height;
    Arrange(r.width, r.height);
}

}  // namespace characters
