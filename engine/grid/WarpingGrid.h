#pragma once
// A warping background grid: a lattice of point masses joined to their neighbours by springs
// and tied to fixed anchors, stepped once per frame (no time factor) and drawn as straight
// line segments. Blows push it outwards (ApplyExplosiveForce), pulls draw it in
// (ApplyImplosiveForce), moving things drag it along (ApplyDirectedForce); it springs back.
//
// Use: put it on an object, set the fields, call CreateGrid() (again to rebuild from rest);
// DisableGrid() drops the lattice and its lines. While not built, or while IsPaused(), it
// neither steps nor takes forces (they are dropped). A subclass may override IsPaused() to
// follow a game's pause; by default it reads `paused`.
//
// Lattice: columns = ⌊size.width / spacing.x⌋ + 1, rows = ⌊size.height / spacing.y⌋ + 1;
// point (c, r) starts at (size.x + c·spacing.x, size.y + r·spacing.y). Border points hang on
// their anchors with stiff springs (0.1, damping 0.1), every third inner point in both
// directions with a loose one (0.002, 0.02); neighbours are joined by 0.28 / 0.06 springs.
// Row 0 and column 0 are never drawn; lines whose row (for horizontal lines) or column (for
// vertical ones) is 1 modulo 3 are thick, the rest thin, with two thin lines through the
// middle of each cell.
//
// A lattice at rest (every point still after a step) is not stepped until a force reaches
// it; every spring pulls while it moves (springs start stretched, see Step).
//
// Drawing: each step the lines go into three LineBatch components on a child object
// "GridLines" (a halo under the thick lines, the thick lines, the thin lines): three draw
// calls whatever the size. Nothing is allocated per frame.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Screen.h"
#include "engine/grid/PointMass.h"
#include "engine/grid/Spring.h"

namespace engine {
class GameObject;
class LineBatch;
}  // namespace engine

// The grid's own classes, apart from the engine's so that they never clash with a game's.
namespace engine::grid {

class WarpingGrid : public Component {
  public:
    enum class DrawMethod { Quick = 0, Smooth = 1 };

    /// World area covered (x, y: the minimum corner).
    Rect size{};
    /// Distance between neighbouring points in x and y (world units, both > 0).
    Vec2 spacing{};
    /// Widths of thin and thick lines in world units.
    float minLineWidth = 0.01f, maxLineWidth = 0.03f;
    /// Colour of every line.
    Color gridColour = Color::white();
    DrawMethod drawMethod = DrawMethod::Quick;
    /// A soft halo drawn under the thick lines: its width in world units and colour (alpha 0
    /// or width 0: none).
    float glowWidth = 0;
    Color glowColour = Color::clear();
    /// A point is drawn where it was last drawn until it has moved further than this (world
    /// units; 0: always where it is). Slight settling motion then leaves the picture as it
    /// is, which keeps screen updates and recordings of a quiet grid small.
    float drawTolerance = 0;
    /// Where the lines sort among world drawables (see WorldRenderable).
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    /// Holds the grid still and drops forces (see IsPaused).
    bool paused = false;
    /// Largest lattice CreateGrid builds, in points.
    static constexpr int MAX_POINTS = 1 << 20;

    /// Builds (or rebuilds) the lattice at rest and its lines, starts the simulation, and
    /// kicks it with an implosive force of 0.2 at the origin, radius 5. False (with a log
    /// line, nothing built) without an area and spacing or when it would exceed MAX_POINTS.
    bool CreateGrid();
    /// Destroys the lines at once (nothing more is drawn) and stops the simulation.
    void DisableGrid();
    /// Whether CreateGrid would build something with the current size and spacing.
    bool configured() const;

    /// Pushes every moving point nearer than `radius` along `force`: acceleration +=
    /// 10 × force / (10 + d), d its distance to `position`.
    void ApplyDirectedForce(Vec2 force, Vec2 position, float radius);
    /// Pushes moving points nearer than `radius` away from `position`: acceleration +=
    /// force × 100 × (point - position) / (10000 + d); their damping drops to 0.6× for a step.
    void ApplyExplosiveForce(float force, Vec2 position, float radius);
    /// Pulls moving points nearer than `radius` towards `position`: acceleration +=
    /// force × 10 × (position - point) / (100 + d); their damping drops to 0.6× for a step.
    void ApplyImplosiveForce(float force, Vec2 position, float radius);

    /// Force calls received so far, taken or dropped.
    int forcesReceived() const { return m_forcesReceived; }

    /// True while the grid must hold still and drop forces.
    virtual bool IsPaused() const { return paused; }
    /// Whether the lattice is built.
    bool initialised() const { return m_initialised; }
    /// Whether the lattice has come to rest (every point still after a step, no force since):
    /// it is then not stepped, and its lines stay as they are.
    bool atRest() const { return m_initialised && m_asleep; }

    /// One step: springs in creation order, then points by column then row, then the lines.
    /// Update runs it each frame while built and not paused.
    void Step();

    // The lattice, for inspection (valid while built).
    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    /// Moving point / fixed anchor at column c, row r (0 <= c < columns, 0 <= r < rows).
    const PointMass& Point(int c, int r) const { return m_points[Index(c, r)]; }
    const PointMass& Anchor(int c, int r) const { return m_anchors[Index(c, r)]; }
    const std::vector<Spring>& springs() const { return m_springs; }
    /// Lines drawn by the last step (thick + thin; the halo not counted).
    int lineCount() const;
    /// The batches drawing the lines (null when not built).
    LineBatch* thinLines() const { return m_thin.get(); }
    LineBatch* thickLines() const { return m_thick.get(); }
    LineBatch* glowLines() const { return m_glow.get(); }

    /// The Catmull-Rom point at parameter t of p0..p3 (tension 0.5).
    static Vec2 CatmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t);

    void Update() override;
    void OnDestroy() override;

  private:
    size_t Index(int c, int r) const { return static_cast<size_t>(c) * m_rows + r; }
    // Where point (c, r) is drawn this step.
    Vec2 P(int c, int r) const { return m_drawn[Index(c, r)]; }
    void BuildLines();
    void DestroyLines(bool hide = true);
    void DrawLines();
    void Line(Vec2 a, Vec2 b, bool thick);

    int m_columns = 0, m_rows = 0;
    std::vector<PointMass> m_points;   // moving, by column then row
    std::vector<PointMass> m_anchors;  // fixed copies
    std::vector<Vec2> m_drawn;         // where each moving point was last drawn
    std::vector<Spring> m_springs;
    bool m_initialised = false;
    int m_forcesReceived = 0;
    bool m_asleep = false;    // at rest: every point still, no force since
    Ref<GameObject> m_lines;  // the child holding the batches
    Ref<LineBatch> m_thin, m_thick, m_glow;
};

}  // namespace engine::grid
