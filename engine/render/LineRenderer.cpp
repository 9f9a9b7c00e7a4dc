/*
 * Turns world or local points into pixel positions and hands them to the render context in one
 * call per draw. Line widths are scaled from world units to pixels here too.
 */
#include "engine/render/LineRenderer.h"

#include "engine/GameObject.h"
#include "engine/render/RenderContext.h"

namespace engine {

void LineRenderer::Draw(RenderContext& ctx) {
    if (positions.size() < 2) return;
    const Mat4& m = transform().localToWorldMatrix();
    std::vector<Vec2> pts;
    std::vector<Color> cols;
    pts.reserve(positions.size());
    const size_t n = positions.size();
    for (size_t i = 0; i < n; ++i) {
        Vec3 w = useWorldSpace ? positions[i] : m.MultiplyPoint(positions[i]);
        pts.push_back(ctx.WorldToPixel(w));
        // The blend goes by point index, not distance: three points get 0, 0.5 and 1 however they
        // are spaced.
        cols.push_back(Color::Lerp(startColor, endColor, n > 1 ? float(i) / float(n - 1) : 0.0f));
    }
    // One width serves the whole line: 0.1 and 0.3 draw as 0.2 units.
    float width = (startWidth + endWidth) * 0.5f * ctx.pixelsPerUnit();
    ctx.DrawPolyline(pts, cols, width, loop);
}

void LineBatch::Draw(RenderContext& ctx) {
    if (segments.empty()) return;
    const Mat4& m = transform().localToWorldMatrix();
    // Clearing keeps the capacity, so later draws of similar size need no allocation.
    m_scratch.clear();
    m_scratch.reserve(segments.size() * 2);
    for (const Segment& s : segments) {
        m_scratch.push_back(ctx.WorldToPixel(useWorldSpace ? s.a : m.MultiplyPoint(s.a)));
        m_scratch.push_back(ctx.WorldToPixel(useWorldSpace ? s.b : m.MultiplyPoint(s.b)));
    }
    ctx.DrawSegments(m_scratch, color, width * ctx.pixelsPerUnit());
}

}  // namespace engine
