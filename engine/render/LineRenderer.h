#pragma once
// A connected line through points (world space, or local to the object), with a width in world
// units and colours blended from start to end. Public fields.
#include <vector>

#include "engine/render/WorldRenderable.h"

namespace engine {

class LineRenderer : public WorldRenderable {
  public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor = Color::white(), endColor = Color::white();

    void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }
    int positionCount() const { return static_cast<int>(positions.size()); }
    void Draw(RenderContext& ctx) override;
};

/// Many separate segments of one colour and width in one draw (a grid of thousands each frame).
/// Fill `segments` with point pairs; world space unless useWorldSpace is false.
class LineBatch : public WorldRenderable {
  public:
    struct Segment {
        Vec3 a, b;
    };
    std::vector<Segment> segments;
    bool useWorldSpace = true;
    /// Width in world units.
    float width = 0.02f;
    Color color = Color::white();

    void Draw(RenderContext& ctx) override;

  private:
    std::vector<Vec2> m_scratch;
};

}  // namespace engine
