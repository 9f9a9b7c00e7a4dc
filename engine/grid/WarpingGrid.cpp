/*
 * Simulates a sheet of points held by springs and turns it into line segments. CreateGrid builds
 * points, anchors, springs and line batches, then gives the first kick; the force methods only add
 * to the points' accelerations, and Step later turns these into motion and redraws. m_initialised
 * gates stepping and forces, while m_asleep lets Step return early until a force reaches a point.
 * Drawing reads m_drawn, not the live positions, so small movements can be held back from the
 * picture.
 */
#include "engine/grid/WarpingGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/LineRenderer.h"

namespace engine::grid {

bool WarpingGrid::configured() const {
    // Written as a negated condition so that NaN fails too. A width or height of 0 passes and
    // gives a single column or row.
    if (!(spacing.x > 0 && spacing.y > 0 && size.width >= 0 && size.height >= 0)) return false;
    // Counted in double, so a huge area over a tiny spacing is refused here before CreateGrid
    // converts the counts to int.
    const double cols = std::floor(double(size.width) / spacing.x) + 1;
    const double rows = std::floor(double(size.height) / spacing.y) + 1;
    return cols * rows <= MAX_POINTS;
}

bool WarpingGrid::CreateGrid() {
    if (!configured()) {
        Debug::Log("WarpingGrid: no area and spacing to build a grid on");
        DisableGrid();
        return false;
    }
    m_columns = static_cast<int>(size.width / spacing.x) + 1;
    m_rows = static_cast<int>(size.height / spacing.y) + 1;
    const size_t n = static_cast<size_t>(m_columns) * m_rows;
    m_points.assign(n, PointMass{});
    m_anchors.assign(n, PointMass{});
    m_drawn.assign(n, Vec2{});
    for (int c = 0; c < m_columns; ++c)
        for (int r = 0; r < m_rows; ++r) {
            const Vec2 at{size.x + c * spacing.x, size.y + r * spacing.y};
            m_points[Index(c, r)] = PointMass(at, 1);
            m_anchors[Index(c, r)] = PointMass(at, 0);
            m_drawn[Index(c, r)] = at;
        }

    // Springs hold pointers into the two arrays, which are not resized until the next build.
    m_springs.clear();
    // At most three springs per point: one to its anchor, one to the left and one to the row
    // before, so each neighbouring pair is joined once.
    m_springs.reserve(n * 3);
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c) {
            PointMass* p = &m_points[Index(c, r)];
            PointMass* anchor = &m_anchors[Index(c, r)];
            // An anchor starts exactly on its point, so this spring's target length is 0 and it
            // pulls at any offset. The border test comes first: a border point whose column and
            // row divide by 3 gets only the stiff spring.
            if (c == 0 || r == 0 || c == m_columns - 1 || r == m_rows - 1)
                m_springs.emplace_back(anchor, p, 0.1f, 0.1f);
            else if (c % 3 == 0 && r % 3 == 0)
                m_springs.emplace_back(anchor, p, 0.002f, 0.02f);
            if (c > 0) m_springs.emplace_back(&m_points[Index(c - 1, r)], p, 0.28f, 0.06f);
            if (r > 0) m_springs.emplace_back(&m_points[Index(c, r - 1)], p, 0.28f, 0.06f);
        }

    BuildLines();
    m_initialised = true;
    m_asleep = true;  // built at rest: only a force sets it going
    DrawLines();
    // Must follow m_initialised = true, or the kick would be dropped, and m_asleep = true, which
    // it clears if it reaches a point. If it reaches none, the picture just drawn stays.
    ApplyImplosiveForce(0.2f, {0, 0}, 5);
    return true;
}

void WarpingGrid::DisableGrid() {
    DestroyLines();
    // The arrays keep their contents until the next build; this flag keeps Step and the forces off
    // them.
    m_initialised = false;
}

void WarpingGrid::BuildLines() {
    DestroyLines();
    GameObject* o = Engine::Get().CreateObject("GridLines", &transform());
    m_lines = o;
    // Halo first, so the lines draw over it.
    auto add = [&](float width, Color colour, int order) {
        auto* b = o->AddComponent<LineBatch>();
        b->width = width;
        b->color = colour;
        b->sortingLayerName = sortingLayerName;
        b->sortingOrder = order;
        return b;
    };
    m_glow = add(glowWidth, glowWidth > 0 ? glowColour : Color::clear(), sortingOrder);
    m_thick = add(maxLineWidth, gridColour, sortingOrder);
    m_thin = add(minLineWidth, gridColour, sortingOrder);
    // Room for every line of a frame, so drawing never allocates: Smooth bends at most each
    // neighbour line in two.
    const size_t cells = static_cast<size_t>(std::max(m_columns - 1, 0)) * std::max(m_rows - 1, 0);
    // An upper bound, since row 0 and column 0 are not drawn: 6 x 3 points give 10 cells and room
    // for 29 lines, or 58 when bent.
    const size_t neighbours = cells * 2 + static_cast<size_t>(m_columns + m_rows);
    const size_t room = drawMethod == DrawMethod::Smooth ? neighbours * 2 : neighbours;
    m_thick->segments.reserve(room);
    m_glow->segments.reserve(room);
    m_thin->segments.reserve(room + cells * 2);
}

void WarpingGrid::DestroyLines(bool hide) {
    for (LineBatch* b : {m_thin.get(), m_thick.get(), m_glow.get()})
        if (b) b->segments.clear();
    if (GameObject* o = m_lines.get()) {
        if (hide) o->SetActive(false);  // gone from this very frame's picture
        Engine::Get().Destroy(o);
    }
    m_lines.reset();
    m_thin.reset();
    m_thick.reset();
    m_glow.reset();
}

int WarpingGrid::lineCount() const {
    int n = 0;
    for (LineBatch* b : {m_thin.get(), m_thick.get()})
        if (b) n += static_cast<int>(b->segments.size());
    return n;
}

void WarpingGrid::ApplyDirectedForce(Vec2 force, Vec2 position, float radius) {
    ++m_forcesReceived;
    if (!m_initialised || IsPaused()) return;
    for (PointMass& p : m_points) {
        const float d = Vec2::Distance(position, p.Position);
        if (d < radius) {
            // The factor is 1 at the centre and 0.5 at distance 10.
            p.ApplyForce(force * (10 / (10 + d)));
            m_asleep = false;
        }
    }
}

void WarpingGrid::ApplyExplosiveForce(float force, Vec2 position, float radius) {
    ++m_forcesReceived;
    if (!m_initialised || IsPaused()) return;
    for (PointMass& p : m_points) {
        const float d = Vec2::Distance(position, p.Position);
        if (d < radius) {
            // The offset is not normalised, so the push grows with distance: for force 1, about
            // 0.1 at distance 10 and 0.99 at 100. A point at the centre gets none.
            p.ApplyForce((p.Position - position) * (100 * force / (10000 + d)));
            p.IncreaseDamping(0.6f);
            m_asleep = false;
        }
    }
}

void WarpingGrid::ApplyImplosiveForce(float force, Vec2 position, float radius) {
    ++m_forcesReceived;
    if (!m_initialised || IsPaused()) return;
    for (PointMass& p : m_points) {
        const float d = Vec2::Distance(position, p.Position);
        if (d < radius) {
            // Also zero at the centre, but it levels off towards 10 × force: for force 1, 0.91 at
            // distance 10 and 5 at 100.
            p.ApplyForce((position - p.Position) * (10 * force / (100 + d)));
            p.IncreaseDamping(0.6f);
            m_asleep = false;
        }
    }
}

void WarpingGrid::Update() {
    if (m_initialised && !IsPaused()) Step();
}

void WarpingGrid::Step() {
    if (!m_initialised || m_asleep) return;
    // Every spring pulls, still ends or not. The springs start stretched, so skipping those
    // between still points one by one would leave their neighbours pulled one way only and
    // set them going again: the lattice would never come to rest. Instead a lattice that has
    // come to rest as a whole is not stepped until a force reaches it.
    for (Spring& s : m_springs) s.Pull();
    bool still = true;
    // Points move only after every spring has pulled, so all pulls see the same positions.
    // PointMass::Update sets speeds below 0.001 to exactly zero, which makes the exact comparison
    // work.
    for (PointMass& p : m_points) {
        p.Update();
        still = still && p.Velocity == Vec2{};
    }
    m_asleep = still;
    DrawLines();
}

void WarpingGrid::OnDestroy() {
    DestroyLines(false);
}

Vec2 WarpingGrid::CatmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
    // The weights sum to 1; t = 0 gives p1 and t = 1 gives p2.
    const float t2 = t * t, t3 = t2 * t;
    return p0 * (-0.5f * t3 + t2 - 0.5f * t) + p1 * (1.5f * t3 - 2.5f * t2 + 1) +
           p2 * (-1.5f * t3 + 2 * t2 + 0.5f * t) + p3 * (0.5f * t3 - 0.5f * t2);
}

void WarpingGrid::Line(Vec2 a, Vec2 b, bool thick) {
    const LineBatch::Segment s{{a.x, a.y, 0}, {b.x, b.y, 0}};
    if (thick) {
        m_thick->segments.push_back(s);
        if (m_glow->color.a > 0) m_glow->segments.push_back(s);
    } else {
        m_thin->segments.push_back(s);
    }
}

void WarpingGrid::DrawLines() {
    // Line uses the batches unchecked, so all three must exist here.
    if (!m_thin || !m_thick || !m_glow) return;
    m_thin->segments.clear();
    m_thick->segments.clear();
    m_glow->segments.clear();
    const float tolerance2 = drawTolerance * drawTolerance;
    // Compared with the last drawn place, so slow drift adds up: at tolerance 0.5, two moves of
    // 0.3 the same way redraw the point on the second.
    for (size_t i = 0; i < m_points.size(); ++i)
        if ((m_points[i].Position - m_drawn[i]).sqrMagnitude() > tolerance2)
            m_drawn[i] = m_points[i].Position;
    const bool smooth = drawMethod == DrawMethod::Smooth;
    for (int r = 1; r < m_rows; ++r)
        for (int c = 1; c < m_columns; ++c) {
            const Vec2 p = P(c, r);
            if (c > 1) {
                const Vec2 left = P(c - 1, r);
                const bool thick = r % 3 == 1;
                const Vec2 mid = smooth ? CatmullRom(P(c - 2, r), left, p,
                                                     P(std::min(c + 1, m_columns - 1), r), 0.1f)
                                        : Vec2{};
                // With points at 0, 10, 20, 30 the bend point is 11, 4 away from the middle 15; 16
                // > 1, so the line is drawn in two pieces.
                if (smooth && (mid - (left + p) * 0.5f).sqrMagnitude() > 1) {
                    Line(left, mid, thick);
                    Line(mid, p, thick);
                } else {
                    Line(left, p, thick);
                }
            }
            if (r > 1) {
                const Vec2 up = P(c, r - 1);
                const bool thick = c % 3 == 1;
                const Vec2 mid =
                    smooth ? CatmullRom(P(c, r - 2), up, p, P(c, std::min(r + 1, m_rows - 1)), 1.0f)
                           : Vec2{};
                if (smooth && (mid - (up + p) * 0.5f).sqrMagnitude() > 1) {
                    // At parameter 1 the bend point is p itself: one line is all there is.
                    Line(up, mid, thick);
                    if (!(mid == p)) Line(mid, p, thick);
                } else {
                    Line(up, p, thick);
                }
            }
            if (c > 1 && r > 1) {
                // The ends are midpoints of the cell's drawn edges, so the cross warps with it: a
                // cell from (0, 0) to (20, 20) gets (10, 0)-(10, 20) and (0, 10)-(20, 10).
                const Vec2 upLeft = P(c - 1, r - 1), up = P(c, r - 1), left = P(c - 1, r);
                Line((upLeft + up) * 0.5f, (left + p) * 0.5f, false);
                Line((upLeft + left) * 0.5f, (up + p) * 0.5f, false);
            }
        }
}

}  // namespace engine::grid
