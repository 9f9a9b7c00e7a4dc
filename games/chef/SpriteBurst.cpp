/*
 * Runs a sprite effect by hand: Play turns the settings into root objects and records them in
 * m_particles, and Update ages, moves, scales and fades those records frame by frame. Bursts may
 * overlap, since Play only appends. A record refers to its object through a Ref, so one whose
 * object is gone is skipped and then dropped, and OnDestroy removes the objects that are left.
 */
#include "games/chef/SpriteBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace chef {

using engine::Vec2;
using engine::Vec3;

void SpriteBurst::Play() {
    if (sprites.empty() || count <= 0) return;
    const Vec3 origin = transform().position();
    for (int i = 0; i < count; ++i) {
        engine::GameObject* obj = engine::NewObject(name() + "Sprite");
        obj->transform().SetPosition({origin.x + offset.x, origin.y + offset.y, 0});
        obj->transform().SetLocalScale({startScale, startScale, 1});
        auto* sr = obj->AddComponent<engine::SpriteRenderer>();
        sr->sprite = mode == Mode::Frames ? sprites.front()
                                          : sprites[static_cast<size_t>(engine::Random::Range(
                                                0, static_cast<int>(sprites.size())))];
        sr->sortingLayerName = sortingLayerName;
        sr->sortingOrder = sortingOrder;
        sr->color = tint;
        // Straight up is 90 degrees; the cone spreads evenly to both sides of it.
        const float angle =
            (90.0f + engine::Random::Range(-spread / 2, spread / 2)) * 3.14159265f / 180.0f;
        const float v = speed * engine::Random::Range(0.6f, 1.4f);
        Particle p;
        p.obj = obj;
        p.renderer = sr;
        // At a spread of 360 the angle runs from -90 to 270 degrees, the full circle; at 60 it
        // stays between 60 and 120.
        p.velocity = {std::cos(angle) * v, std::sin(angle) * v};
        p.spin = engine::Random::Range(-spin, spin);
        obj->transform().SetLocalEulerAngles({0, 0, engine::Random::Range(-20.0f, 20.0f)});
        m_particles.push_back(p);
    }
}

size_t SpriteBurst::liveParticles() const {
    return static_cast<size_t>(std::count_if(m_particles.begin(), m_particles.end(),
                                             [](const Particle& p) { return p.obj.get(); }));
}

void SpriteBurst::Update() {
    if (m_particles.empty()) return;
    const float dt = engine::Time::deltaTime();
    // Keeps the division below valid for a lifetime of zero; such a particle ends once its age
    // reaches 0.01 seconds.
    const float life = std::max(lifetime, 0.01f);
    for (Particle& p : m_particles) {
        engine::GameObject* obj = p.obj.get();
        if (!obj) continue;
        p.age += dt;
        const float t = std::min(p.age / life, 1.0f);
        if (t >= 1) {
            engine::Destroy(obj);
            // Cleared by hand so that liveParticles and the erase below stop counting it at once,
            // whenever the engine really frees the object.
            p.obj.reset();
            continue;
        }
        engine::Transform& tr = obj->transform();
        // Launch speed eases off over the lifetime; the drift does not.
        const float ease = 1.0f - 0.6f * t;
        const Vec3 pos = tr.position();
        tr.SetPosition({pos.x + (p.velocity.x * ease + drift.x) * dt,
                        pos.y + (p.velocity.y * ease + drift.y) * dt, 0});
        const float s = startScale + (endScale - startScale) * t;
        tr.SetLocalScale({s, s, 1});
        if (p.spin != 0) tr.Rotate({0, 0, p.spin * dt});
        if (engine::SpriteRenderer* sr = p.renderer.get()) {
            engine::Color c = tint;
            // Fades slowly at first: halfway through, alpha is still 75% of the tint's.
            c.a = tint.a * (1.0f - t * t);
            sr->color = c;
            if (mode == Mode::Frames) {
                // With 5 sprites, t = 0.5 gives index 2 and t = 0.99 gives index 4; the min keeps
                // rounding near the end from reaching n.
                const size_t n = sprites.size();
                sr->sprite =
                    sprites[std::min(n - 1, static_cast<size_t>(t * static_cast<float>(n)))];
            }
        }
    }
    std::erase_if(m_particles, [](const Particle& p) { return !p.obj.get(); });
}

void SpriteBurst::OnDestroy() {
    for (Particle& p : m_particles)
        if (engine::GameObject* obj = p.obj.get()) engine::Destroy(obj);
    m_particles.clear();
}

}  // namespace chef
