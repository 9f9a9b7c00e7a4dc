/*
 * Moves, fades and stretches one particle, lets effectors bend its path, and handles the player
 * collecting it and its leaving the view. Activate resets the state for a new run, then Update
 * carries velocity from frame to frame through _state. A particle is given up by setting
 * percentLife to 0; clearing _shouldUpdate merely freezes it where it is.
 */
#include "games/invaders/Particle.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "games/invaders/ParticleEffector.h"
#include "games/invaders/PointPopUpUI.h"

namespace Invaders {
using namespace engine;

void Particle::Activate(Vec3 at, Color tint, float life, Vec2 initialScale,
                        const ParticleSettings& settings) {
    _state = settings;
    _shouldUpdate = true;
    _externalVelocityUpdate = false;
    _alphaThreshold = settings.customAlphaThreshold.value_or(ALPHA_THRESHOLD);
    _velocityThreshold = settings.customVelocityThreshold.value_or(MOVEMENT_THRESHOLD);
    _velocity = settings.velocity;
    percentLife = 1;
    duration = life;
    position = {at.x, at.y, 0};
    rotation = std::atan2(settings.velocity.y, settings.velocity.x) * Mathf::Rad2Deg;
    scale = initialScale;
    colour = tint;
    active = true;
    _ignoreEffectorTime = 0;
    _ignorePlayerTime = 0;
    _showTime = 0;
    _inView = true;
}

// Squares the smallest of three limits, so either low life or low speed fades the particle. With
// enough speed it stays opaque down to a life of 0.25; at 0.125 the limit is 0.5 and the alpha
// 0.25.
float Particle::AlphaFor(float life, float speed) {
    const float a = std::min({4 * life, 2 * speed * FADE_SPEED_SCALE, 1.0f});
    return a * a;
}

void Particle::Update(float dt, const Scene& scene) {
    _showTime += dt;
    if (!_shouldUpdate) return;
    if (_state.canBeCollectedByPlayer) {
        _ignorePlayerTime += dt;
        if (_ignorePlayerTime > IGNORE_PLAYER_DISTANCE_TIME && scene.player) {
            const Vec3 ship = scene.player->transform().position();
            if (Vec2::Distance(Vec2(position), Vec2(ship)) < COLLECT_DISTANCE) {
                if (scene.points) scene.points->ShowAtPosition(position);
                percentLife = 0;
            }
        }
    }
    // _state.velocity is the stored value from the last frame, unless OnBecameInvisible has just
    // set a bounce velocity.
    if (!_externalVelocityUpdate) _velocity = _state.velocity;
    // Velocity is in units per fiftieth of a second: a velocity of 2 over 0.02 seconds moves 2
    // units.
    position += Vec3(_velocity * (dt * 50));
    // At rest the last heading is kept, since atan2(0, 0) would turn the particle to 0 degrees.
    if (_velocity.sqrMagnitude() > 0)
        rotation = std::atan2(_velocity.y, _velocity.x) * Mathf::Rad2Deg;
    const float speed = _velocity.magnitude();

    bool hasAlpha = false;
    float alpha = 0;
    if (shouldUpdateAlpha) {
        alpha = AlphaFor(percentLife, speed);
        // Only the drawn alpha is rounded to steps; the threshold test below uses the exact one.
        colour.a = std::round(alpha * ALPHA_MULTIPLIER) / ALPHA_MULTIPLIER;
        hasAlpha = true;
    }
    if (shouldUpdateScale) {
        const float a = hasAlpha ? alpha : AlphaFor(percentLife, speed);
        // Slow or faded particles shrink: speed 2 caps the length factor at 0.6, and from speed 4
        // that cap is 1. The maximum clamp comes last, so it wins over the minimum.
        float length = _state.lengthMultiplier * std::min({0.2f * speed + 0.2f, 1.0f, a});
        if (_state.minLengthClamp) length = std::max(length, *_state.minLengthClamp);
        if (_state.maxLengthClamp) length = std::min(length, *_state.maxLengthClamp);
        scale.x = length;
        alpha = a;
        hasAlpha = true;
    }
    if (!_state.ignoreEffectors) {
        _ignoreEffectorTime += dt;
        if ((_state.ignoreInitialEffectorTime || _ignoreEffectorTime > IGNORE_EFFECTOR_TIME) &&
            scene.effectors)
            ApplyEffectors(*scene.effectors);
    }
    // The speed was taken before the effectors acted, so a particle already below the threshold
    // stops even if one pushed it this frame.
    if (speed < _velocityThreshold) {
        _velocity = {};
        _shouldUpdate = false;
        if (_state.removeWhenVelocityReachesThreshold) percentLife = 0;
    } else if (hasAlpha && alpha < _alphaThreshold) {
        _shouldUpdate = false;
        if (_state.removeWhenAlphaReachesThreshold) percentLife = 0;
    } else {
        // Damping is applied once per update and is not scaled by dt.
        _velocity *= _state.velocityDampModifier;
    }
    _state.velocity = _velocity;
    _externalVelocityUpdate = false;
}

void Particle::ApplyEffectors(const std::vector<Ref<ParticleEffector>>& effectors) {
    using Type = ParticleEffector::EffectorType;
    // Anything that pushes or swallows wins over the attractors for the frame.
    bool skipAttraction = false;
    for (const auto& ref : effectors)
        if (const ParticleEffector* e = ref.get())
            if (e->force != 0 && e->effectorType != Type::Attraction) skipAttraction = true;
    for (const auto& ref : effectors) {
        const ParticleEffector* e = ref.get();
        if (!e || e->force == 0) continue;
        if (skipAttraction && e->effectorType == Type::Attraction) continue;
        const Vec3 d = e->transform().position() - position;
        const float b2 = d.sqrMagnitude();
        if (b2 > e->distance * e->distance) continue;
        const float b = std::sqrt(b2);
        if (b <= 0) continue;  // on the field's centre there is no direction
        const Vec2 u = Vec2{d.x, d.y} / b;
        // The pull weakens with distance: nearly 1 close to the centre, 0.5 at 100 units and 0.1
        // at 300.
        const float k = 10000 / (b2 + 10000);
        switch (e->effectorType) {
            case Type::Attraction:
                _velocity += u * k * e->force;
                break;
            case Type::Repel:
                _velocity -= u * k * e->force;
                break;
            case Type::BlackHole:
                _velocity += u * k * e->force;
                // Close to a black hole a sideways push, at right angles to the pull, makes
                // particles swirl. At 50 units its factor is 45 / 150 = 0.3, before force.
                if (b < e->rotateDistance)
                    _velocity += Vec2{u.y * 45, -u.x * 45} / (b + 100) * e->force;
                break;
        }
    }
}

void Particle::OnBecameInvisible(const Camera& camera) {
    // A frozen particle would never move back into view, so it is given up whatever its wrap type.
    if (_state.wrapAroundType == WrapAroundType::None || !_shouldUpdate) {
        percentLife = 0;
        return;
    }
    const Vec3 p = camera.WorldToViewportPoint(position);
    if (_state.wrapAroundType == WrapAroundType::WrapAround) {
        // An axis still in view keeps its coordinate: leaving at (1.2, 0.4) re-enters at (0, 0.4).
        Vec3 q = p;
        if (p.x > 1)
            q.x = 0;
        else if (p.x < 0)
            q.x = 1;
        if (p.y > 1)
            q.y = 0;
        else if (p.y < 0)
            q.y = 1;
        const Vec3 w = camera.ViewportToWorldPoint(q);
        position.x = w.x;
        position.y = w.y;
        return;
    }
    // Setting the sign by abs, not flipping it, keeps the particle heading inward if this runs
    // again before it is back in view. One axis is turned per call, x first.
    Vec2 v = _velocity;
    if (p.x > 1)
        v.x = -std::abs(v.x);
    else if (p.x < 0)
        v.x = std::abs(v.x);
    else if (p.y < 0)
        v.y = std::abs(v.y);
    else if (p.y > 1)
        v.y = -std::abs(v.y);
    _velocity = v;
    _state.velocity = v;
    _externalVelocityUpdate = true;
}

}  // namespace Invaders
