#include "games/invaders/Bomb.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "games/invaders/AudioPlayer.h"
#include "games/invaders/CameraShake.h"
#include "games/invaders/Invaders.h"
#include "games/invaders/ParticleFactory.h"
#include "games/invaders/WarpingGrid.h"

namespace Invaders {
using namespace engine;

void Bomb::Awake() {
    if (!m_Audio || !m_Shake)
        if (Camera* cam = Camera::main()) {
            m_Audio = cam->GetComponent<AudioPlayer>();
            m_Shake = cam->GetComponent<CameraShake>();
        }
    m_Renderer = GetComponent<SpriteRenderer>();
    m_CachedState = {};
    m_CachedState.lengthMultiplier = 20;
    m_CachedState.velocityDampModifier = 0.94f;
    m_CachedState.ignoreEffectors = false;
    m_CachedState.canBeCollectedByPlayer = true;
    m_CachedState.maxLengthClamp = 1.5f;
    m_CachedState.removeWhenAlphaReachesThreshold = true;
    m_CachedState.ignoreInitialEffectorTime = false;
}

void Bomb::Start() {
    // Any colour but the last to begin with.
    const int n = static_cast<int>(colors.size());
    m_CurrentColour = static_cast<float>(Random::Range(0, std::max(n - 1, 0)));
    m_CurrentTime = 0;
    m_ShouldUpdate = true;
}

void Bomb::Update() {
    if (!m_ShouldUpdate || m_Paused || m_Exploded) return;
    const float dt = Time::deltaTime();
    const int n = static_cast<int>(colors.size());
    if (n > 0) {
        const int index = Mathf::RoundToInt(m_CurrentColour);
        if (index != m_PreviousColour) {
            if (audioToPlayOnFlash && m_Audio) m_Audio->PlayInstance(audioToPlayOnFlash);
            if (m_Renderer) m_Renderer->color = colors[static_cast<size_t>(index)];
            m_PreviousColour = index;
        }
        // The step grows with the fuse time, so the flashes come ever faster.
        m_CurrentColour += FLASH_OFFSET * m_CurrentTime * dt;
        if (m_CurrentColour > static_cast<float>(n - 1)) m_CurrentColour = 0;
    }
    m_CurrentTime += dt;
    if (m_CurrentTime >= secsToExplode) {
        m_ShouldUpdate = false;
        Explode();
    }
}

void Bomb::Explode() {
    if (m_Exploded) return;
    m_Exploded = true;
    const Vec2 at = transform().position();
    // Hold the colliders by reference: a kill may end the round and take its enemies along.
    std::vector<Ref<Collider2D>> inRange;
    for (Collider2D* c : Physics2D::OverlapCircleAll(at, radius)) inRange.emplace_back(c);
    for (const Ref<Collider2D>& ref : inRange) {
        Collider2D* c = ref.get();
        if (!c) continue;
        GameObject& o = c->gameObject();
        if (!o.CompareTag(Tags::Enemy) && !o.CompareTag(Tags::Blackhole)) continue;
        // One that died in this blast already (through another of its colliders, or with its
        // round) is not killed and counted a second time.
        if (o.destroyRequested()) continue;
        // One hit per collider: an enemy with several is hit several times while it lives.
        if (BombListener* listener = o.GetComponent<BombListener>()) listener->ExplosionInRange(damage);
    }
    if (audioToPlayOnExplode && m_Audio) m_Audio->PlayInstance(audioToPlayOnExplode);
    if (m_Shake) m_Shake->Begin(SHAKE_SECONDS, SHAKE_MAGNITUDE);
    if (m_Renderer) m_Renderer->SetEnabled(false);
    WarpingGrid::Instance()->ApplyExplosiveForce(GRID_FORCE, at, radius * GRID_RADIUS_MULTIPLIER);
    const int n = static_cast<int>(colors.size());
    Color colour = m_Renderer ? m_Renderer->color : Color::white();
    if (n > 0) colour = colors[static_cast<size_t>(std::clamp(Mathf::RoundToInt(m_CurrentColour), 0, n - 1))];
    SpawnParticles(colour);
    if (!blastPrefab.empty()) Instantiate(blastPrefab, {at.x, at.y, 0}, {});
    Destroy(&gameObject());
}

void Bomb::SpawnParticles(Color colour) {
    const Vec3 at = transform().position();
    for (int i = 0; i < NUM_OF_PARTICLES_ON_DEATH; ++i) {
        const float angle = Random::Range(0.0f, 2 * Mathf::PI);
        ParticleSettings s = m_CachedState;
        s.velocity = Vec2{std::cos(angle), std::sin(angle)} * 0.12f;
        ParticleFactory::CreateParticle(at, colour, Random::Range(200.0f, 320.0f), {1, 1}, s);
    }
}

}  // namespace Invaders
