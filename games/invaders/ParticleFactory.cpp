#include "games/invaders/ParticleFactory.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "games/invaders/Invaders.h"
#include "games/invaders/ParticleEffector.h"
#include "games/invaders/PointPopUpUI.h"

namespace Invaders {
using namespace engine;

namespace {
Ref<ParticleFactory> g_invadersParticles;
}

ParticleFactory* ParticleFactory::Instance() {
    if (ParticleFactory* f = g_invadersParticles.get()) return f;
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    ParticleFactory* f = e->FindObjectOfType<ParticleFactory>();
    if (!f) {
        f = e->CreateObject("ParticleFactory")->AddComponent<ParticleFactory>();
        f->sortingOrder = 40;
    }
    g_invadersParticles = f;
    return f;
}

Particle* ParticleFactory::CreateParticle(Vec3 position, Color colour, float duration,
                                          Vec2 initialScale, const ParticleSettings& state) {
    ParticleFactory* f = Instance();
    return f ? f->Create(position, colour, duration, initialScale, state) : nullptr;
}

bool ParticleFactory::AnyParticlesRemaining() {
    ParticleFactory* f = g_invadersParticles.get();
    return f && !f->m_live.empty();
}

std::vector<Particle*> ParticleFactory::GetLiveParticles() {
    ParticleFactory* f = g_invadersParticles.get();
    return f ? f->m_live : std::vector<Particle*>{};
}

Particle* ParticleFactory::Create(Vec3 position, Color colour, float duration, Vec2 initialScale,
                                  const ParticleSettings& state) {
    if (static_cast<int>(m_live.size()) >= maxParticles) return nullptr;
    Particle* p;
    if (!m_free.empty()) {
        p = m_free.back();
        m_free.pop_back();
    } else {
        m_store.push_back(std::make_unique<Particle>());
        p = m_store.back().get();
    }
    *p = Particle{};
    p->position = position;
    p->colour = colour;
    p->duration = duration;
    p->scale = initialScale;
    p->state = state;
    p->collectableByPlayer = state.collectableByPlayer;
    p->ignoreEffectors = state.ignoreEffectors;
    p->alive = true;
    m_live.push_back(p);
    return p;
}

void ParticleFactory::OnDestroy() {
    if (g_invadersParticles.get() == this) g_invadersParticles.reset();
}

void ParticleFactory::Collect(Particle& p) {
    if (GameObject* ui = GameObject::FindWithTag(Tags::PointsUI))
        if (auto* points = ui->GetComponentInChildren<PointPopUpUI>()) points->ShowAtPosition(p.position);
}

void ParticleFactory::Update() {
    if (m_live.empty()) return;
    // Velocities are world units per 1/50 s; damping and age count frames.
    const float dt = Time::deltaTime();
    if (dt <= 0) return;
    if (!m_player) m_player = GameObject::FindWithTag(Tags::Player);
    GameObject* player = m_player.get();
    const bool canCollect = player && player->activeInHierarchy();
    const Vec2 playerPos = player ? Vec2(player->transform().position()) : Vec2{};
    // Particles that leave the view are gone (none of the game's bursts wrap round yet).
    Camera* cam = Camera::main();
    Vec2 viewLo{-1e9f, -1e9f}, viewHi{1e9f, 1e9f};
    if (cam) {
        viewLo = cam->ViewportToWorldPoint({0, 0, 0});
        viewHi = cam->ViewportToWorldPoint({1, 1, 0});
    }
    std::vector<ParticleEffector*> effectors = Engine::Get().FindObjectsOfType<ParticleEffector>();
    std::erase_if(effectors, [](ParticleEffector* e) { return !e->enabled() || e->force == 0; });

    for (Particle* p : m_live) {
        if (p->paused) continue;
        Vec2 v = p->state.velocity;
        if (!p->ignoreEffectors) {
            for (ParticleEffector* e : effectors) {
                const Vec2 c = Vec2(e->transform().position()) - Vec2(p->position);
                const float d = c.magnitude();
                if (d > e->distance || d < 1e-4f) continue;
                const Vec2 u = c / d;
                const float pull = e->force * 0.01f * (1 - d / e->distance);
                switch (e->effectorType) {
                    case ParticleEffector::EffectorType::Attraction: v += u * pull; break;
                    case ParticleEffector::EffectorType::Repel: v -= u * pull; break;
                    case ParticleEffector::EffectorType::BlackHole:
                        v += u * pull * 2;
                        if (d < e->rotateDistance) v += Vec2{u.y, -u.x} * pull;
                        break;
                }
            }
        }
        v *= p->state.velocityDamping;
        p->state.velocity = v;
        if (v.sqrMagnitude() > 1e-8f) p->heading = v.normalized();
        p->position += Vec3(v * (dt * 50));
        p->age += 1;
        if (canCollect && p->collectableByPlayer &&
            Vec2::Distance(Vec2(p->position), playerPos) <= COLLECT_DISTANCE) {
            Collect(*p);
            p->alive = false;
            continue;
        }
        const float alphaLimit = p->state.customAlphaThreshold >= 0 ? p->state.customAlphaThreshold
                                                                    : ALPHA_THRESHOLD;
        const float velLimit = p->state.customVelocityThreshold >= 0
                                   ? p->state.customVelocityThreshold
                                   : VELOCITY_THRESHOLD;
        const bool outside = p->position.x < viewLo.x || p->position.x > viewHi.x ||
                             p->position.y < viewLo.y || p->position.y > viewHi.y;
        if (outside || p->age >= p->duration ||
            (p->state.removeWhenAlphaReachesThreshold && p->alpha() <= alphaLimit) ||
            (p->state.removeWhenVelocityReachesThreshold && v.magnitude() <= velLimit))
            p->alive = false;
    }
    for (Particle* p : m_live)
        if (!p->alive) m_free.push_back(p);
    std::erase_if(m_live, [](Particle* p) { return !p->alive; });
}

void ParticleFactory::Draw(RenderContext& ctx) {
    for (Particle* p : m_live) {
        const Vec2 v = p->state.velocity;
        const float a = p->alpha();
        float len = p->state.lengthMultiplier * std::min({0.2f * v.magnitude() + 0.2f, 1.0f, a});
        if (p->state.maxLength > 0) len = std::min(len, p->state.maxLength);
        if (p->state.minLength > 0) len = std::max(len, p->state.minLength);
        len = std::max(len * STREAK_LENGTH, width);
        const Vec2 dir = p->heading;
        const Vec2 side = Vec2{-dir.y, dir.x} * (width * 0.5f * p->scale.x);
        const Vec2 head = Vec2(p->position), tail = head - dir * (len * p->scale.y);
        const Vec2 corners[4] = {ctx.WorldToPixel(tail - side), ctx.WorldToPixel(tail + side),
                                 ctx.WorldToPixel(head + side), ctx.WorldToPixel(head - side)};
        const Vec2 uvs[4] = {};
        ctx.DrawQuad(nullptr, corners, uvs, p->colour.WithAlpha(p->colour.a * p->alpha()));
    }
}

}  // namespace Invaders
