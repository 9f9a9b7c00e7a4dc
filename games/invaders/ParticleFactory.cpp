/*
 * Keeps the live particles as one run inside a ring of pooled objects: m_Start marks the oldest,
 * m_Count is the length of the run, and Index wraps positions round the end of the pool.
 * CreateParticle appends to the run, Update moves each entry and then handles its leaving the
 * view, Age shortens lives and closes the gaps, and Draw turns the visible entries into quads. The
 * class-wide calls reach the factory through _instance, which instance() fills on demand.
 */
#include "games/invaders/ParticleFactory.h"

#include <algorithm>
#include <cmath>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "games/invaders/Invaders.h"
#include "games/invaders/ParticleEffector.h"
#include "games/invaders/PauseHandler.h"
#include "games/invaders/PointPopUpUI.h"

namespace Invaders {
using namespace engine;

namespace {
Ref<ParticleFactory> _instance;
}

// Tries the remembered factory, then the scene, and only then makes one. Without a current engine
// it returns null and remembers nothing.
ParticleFactory* ParticleFactory::instance() {
    if (ParticleFactory* f = _instance.get()) return f;
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    ParticleFactory* f = e->FindObjectOfType<ParticleFactory>();
    if (!f) {
        // A scene built without one (a test bed) still gets its sparks.
        f = e->CreateObject("ParticleFactory")->AddComponent<ParticleFactory>();
        f->sortingOrder = 40;
    }
    _instance = f;
    return f;
}

void ParticleFactory::Awake() {
    if (!_instance) _instance = this;
}

void ParticleFactory::Start() {
    // Create may already have run Start, so a filled pool is kept: adding to it again would change
    // the size by which Index wraps.
    if (m_Pool.empty()) {
        if (maxParticleCount <= 0) Debug::Log("maxParticleCount must be greater than zero");
        m_Pool.reserve(static_cast<size_t>(std::max(maxParticleCount, 0)));
        for (int i = 0; i < maxParticleCount; ++i) m_Pool.push_back(std::make_unique<Particle>());
    }
    _pauseStatus = Engine::Get().FindObjectOfType<PauseHandler>();
    UpdateEffectorList();
}

void ParticleFactory::OnDestroy() {
    // Another factory going away must not clear the reference to the one in use.
    if (_instance.get() == this) _instance.reset();
}

// The list is a snapshot: a force field added later acts on particles only after another call.
void ParticleFactory::UpdateEffectorList() {
    ParticleFactory* f = instance();
    if (!f) return;
    f->m_Effectors.clear();
    for (ParticleEffector* e : Engine::Get().FindObjectsOfType<ParticleEffector>())
        f->m_Effectors.emplace_back(e);
}

Particle* ParticleFactory::CreateParticle(Vec3 position, Color colour, float duration,
                                          Vec2 initialScale, const ParticleSettings& state) {
    ParticleFactory* f = instance();
    return f ? f->Create(position, colour, duration, initialScale, state) : nullptr;
}

Particle* ParticleFactory::Create(Vec3 position, Color colour, float duration, Vec2 initialScale,
                                  const ParticleSettings& state) {
    if (m_Pool.empty()) Start();  // created before its first frame
    if (m_Pool.empty()) return nullptr;
    if (!m_Player) FindSceneObjects();
    Particle* p;
    // When full, the oldest slot becomes the newest by moving the start. With 4 slots and m_Start
    // 1, slot 1 is reused and m_Start becomes 2, so that slot is now entry 3: (2 + 3) % 4 = 1.
    if (m_Count == capacity()) {
        p = m_Pool[Index(0)].get();
        m_Start = static_cast<int>(Index(1));
    } else {
        p = m_Pool[Index(m_Count)].get();
        ++m_Count;
    }
    p->Activate(position, colour, duration, initialScale, state);
    return p;
}

void ParticleFactory::FindSceneObjects() {
    m_Player = GameObject::FindWithTag(Tags::Player);
    m_Points.reset();
    if (GameObject* ui = GameObject::FindWithTag(Tags::PointsUI))
        m_Points = ui->GetComponentInChildren<PointPopUpUI>();
}

// Reads _instance directly, so that asking never creates a factory.
bool ParticleFactory::ParticlesRemaining() {
    ParticleFactory* f = _instance.get();
    if (!f) return false;
    for (int i = 0; i < f->m_Count; ++i)
        if (f->entry(i).percentLife > 0) return true;
    return false;
}

// The pointers lead into the pool, so a later creation may reuse the same object for a different
// particle.
std::vector<Particle*> ParticleFactory::GetLiveParticles() {
    std::vector<Particle*> live;
    ParticleFactory* f = _instance.get();
    if (!f) return live;
    for (int i = 0; i < f->m_Count; ++i)
        if (f->entry(i).percentLife > 0) live.push_back(&f->entry(i));
    return live;
}

void ParticleFactory::RemoveAllActiveParticles() {
    ParticleFactory* f = _instance.get();
    if (!f) return;
    // Only the lives are cleared here; the entries stay in the run, and in count(), until Age next
    // runs, which it does not do during a pause.
    for (int i = 0; i < f->m_Count; ++i) f->entry(i).percentLife = 0;
}

void ParticleFactory::Update() {
    if (m_Count == 0) return;
    if (!m_Player || !m_Points) FindSceneObjects();
    Particle::Scene scene;
    scene.effectors = &m_Effectors;
    const GameObject* player = m_Player.get();
    // An inactive ship is passed as null, so it takes no part in collecting.
    scene.player = player && player->activeInHierarchy() ? player : nullptr;
    scene.points = m_Points.get();
    const Camera* cam = Camera::main();
    const float dt = Time::deltaTime();
    for (int i = 0; i < m_Count; ++i) {
        Particle& p = entry(i);
        if (p.percentLife <= 0) continue;
        p.Update(dt, scene);
        // The particle's own update may have ended its life, in which case its view state no
        // longer matters.
        if (!cam || p.percentLife <= 0) continue;
        const Vec3 v = cam->WorldToViewportPoint(p.position);
        const bool inView = v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
        // Acts only on the step from inside to outside, so a particle that stays outside is not
        // handled again every frame.
        if (p._inView && !inView) p.OnBecameInvisible(*cam);
        p._inView = inView;
        if (!inView && p.percentLife > 0) {
            // After a wrap it is back on an edge; after a bounce it heads back in.
            const Vec3 w = cam->WorldToViewportPoint(p.position);
            p._inView = w.x >= 0 && w.x <= 1 && w.y >= 0 && w.y <= 1;
        }
    }
    // Particles still get their Update during a pause, but their lives do not run down.
    if (PauseHandler* pause = _pauseStatus.get(); pause && pause->isPaused) return;
    Age();
}

void ParticleFactory::Age() {
    int removed = 0;
    for (int i = 0; i < m_Count; ++i) {
        Particle& p = entry(i);
        if (p.duration > 0)
            p.percentLife -= 1 / p.duration;
        else
            p.percentLife = 0;
        // Moves survivors forward over the removed entries, keeping their age order, and pushes
        // the dead objects behind the run for reuse. With A, B, C and B dead, C swaps with B to
        // give A, C, B and the count drops to 2. The swap exchanges pointers only, so p still
        // refers to the same particle.
        std::swap(m_Pool[Index(i - removed)], m_Pool[Index(i)]);
        if (p.percentLife <= 0) {
            p.Deactivate();
            ++removed;
        }
    }
    m_Count -= removed;
}

void ParticleFactory::Draw(RenderContext& ctx) {
    for (int i = 0; i < m_Count; ++i) {
        const Particle& p = entry(i);
        if (!p.visible() || p.colour.a <= 0) continue;
        const float rad = p.rotation * Mathf::Deg2Rad;
        const Vec2 dir{std::cos(rad), std::sin(rad)};
        // A streak is never shorter than its base width: at the default 0.05, an x scale of 1
        // gives a length of 0.16, while 0.1 would give 0.016 and is raised to 0.05.
        const float half = std::max(std::abs(p.scale.x) * STREAK_LENGTH, width) * 0.5f;
        const Vec2 along = dir * half;
        const Vec2 side = Vec2{-dir.y, dir.x} * (width * 0.5f * std::abs(p.scale.y));
        const Vec2 c(p.position);
        const Vec2 corners[4] = {
            ctx.WorldToPixel(c - along - side), ctx.WorldToPixel(c - along + side),
            ctx.WorldToPixel(c + along + side), ctx.WorldToPixel(c + along - side)};
        const Vec2 uvs[4] = {};
        ctx.DrawQuad(nullptr, corners, uvs, p.colour);
    }
}

}  // namespace Invaders
