#pragma once
// The walk of the movers that follow a loop of straight legs (the walking enemy and the walking
// boss part). Each leg heads the next way of `moveDirections` for `moveOffset` units at
// `moveSpeed`. Within a mover's corner distance of a leg's end, the mover snaps a quarter
// further round (`m_ZRot`), starts its quarter turn, and rests `pauseOnTargetReach` seconds
// before its `IncrementTarget` sets it off on the next leg.
//
// The state is the mover's own: these read and write its fields by name (the mover makes
// CornerWalk a friend). What differs between the movers stays in them: the corner distance,
// the shots at a corner, and anything more their `IncrementTarget` does.
#include <vector>

#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "games/invaders/Extensions.h"
#include "games/invaders/Invaders.h"

namespace Invaders {

class CornerWalk {
  public:
    /// The heading of leg `index` of the loop `directions`; none for an empty loop.
    static engine::Vec2 Direction(const std::vector<MovementDirection>& directions, int index);

    /// Before the first frame: the first leg's end from the current position, and the Euler
    /// angles the turns start from.
    template <class Mover>
    static void SetOff(Mover& m) {
        m.m_CurrentTarget = Position(m) + Direction(m.moveDirections, 0) * m.moveOffset;
        m.m_CurAngle = m.transform().eulerAngles();
    }

    /// A frame while moving (`m_ShouldUpdate`, an empty loop never moves). On reaching a
    /// corner closer than `minDistToTarget` (once: no new target is sought yet) the mover snaps
    /// a quarter round, schedules its `IncrementTarget`, starts a 90-degree turn and then runs
    /// `atCorner` (its shots). Unless resting, it steps along the current leg.
    template <class Mover, class AtCorner>
    static void Frame(Mover& m, float minDistToTarget, AtCorner&& atCorner) {
        if (!m.m_ShouldUpdate || m.moveDirections.empty()) return;
        if (engine::Vec2::Distance(Position(m), m.m_CurrentTarget) < minDistToTarget &&
            !m.m_SeekingNewTarget) {
            m.m_ZRot += 90;
            if (m.m_ZRot > 359) m.m_ZRot = 0;
            const engine::Vec3 e = m.transform().eulerAngles();
            m.transform().SetEulerAngles({e.x, e.y, m.m_ZRot});
            m.Invoke("IncrementTarget", m.pauseOnTargetReach, [&m] { m.IncrementTarget(); });
            m.m_SeekingNewTarget = true;
            // Its first step runs now and overrides the snap, unless a turn was still
            // running: that one is cut short and the snap stays.
            Extensions::TurnOrCutShort(m, m.m_Turn, m.m_CurAngle, 90, m.rotateSpeed,
                                       m.m_Rotating);
            atCorner();
        }
        if (!m.m_SeekingNewTarget) {
            const engine::Vec2 d = Direction(m.moveDirections, m.m_CurrentMoveIndex) *
                                   (m.moveSpeed * engine::Time::deltaTime());
            m.transform().SetPosition(m.transform().position() + engine::Vec3(d.x, d.y, 0));
        }
    }

    /// The end of a corner's rest: the next leg (in a loop) and its end from the current
    /// position; the walk goes on.
    template <class Mover>
    static void NextLeg(Mover& m) {
        m.m_CurrentMoveIndex =
            (m.m_CurrentMoveIndex + 1) % static_cast<int>(m.moveDirections.size());
        m.m_CurrentTarget =
            Position(m) + Direction(m.moveDirections, m.m_CurrentMoveIndex) * m.moveOffset;
        m.m_SeekingNewTarget = false;
    }

  private:
    template <class Mover>
    static engine::Vec2 Position(const Mover& m) {
        const engine::Vec3 p = m.transform().position();
        return {p.x, p.y};
    }
};

}  // namespace Invaders
