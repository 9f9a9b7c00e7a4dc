#include "games/kungfu/Spawner.h"

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "games/kungfu/Attacker.h"
#include "games/kungfu/MainGame.h"

namespace kungfu {

using engine::GameObject;

float Spawner::SeenEverySeconds(const std::string& name) {
    if (auto it = m_seenEverySeconds.find(name); it != m_seenEverySeconds.end()) return it->second;
    float seen = 0;
    // The template's own value: build one copy far off the floor, switch it off before it
    // starts, read it, and let it go at the end of the frame.
    GameObject* probe = engine::Instantiate(name, {0, -1000, 0});
    if (probe) {
        probe->SetActive(false);
        if (auto* a = probe->GetComponent<Attacker>()) seen = a->seenEverySeconds;
        engine::Destroy(probe);
    }
    m_seenEverySeconds[name] = seen;
    return seen;
}

void Spawner::Start() {
    _coreWorld = GameObject::Find("Attackers");
    if (GameObject* o = GameObject::FindWithTag("MainGame"))
        _mainGame = o->GetComponent<MainGame>();
    // Read the templates now, before play, rather than in the middle of a frame.
    for (const std::string& name : attackerPrefabArray) SeenEverySeconds(name);
}

void Spawner::Update() {
    if (_mainGame && _mainGame->IsGameEnd) return;
    const float dt = engine::Time::deltaTime();
    for (const std::string& name : attackerPrefabArray) {
        const float seen = SeenEverySeconds(name);
        if (seen <= 0) continue;
        if (seen < dt) engine::Debug::Log("Spawn rate is capped by framerate");
        if (engine::Random::value() < dt / seen) {
            engine::Transform* parent = _coreWorld ? &_coreWorld->transform() : nullptr;
            GameObject* a = engine::Instantiate(name, {}, {}, parent);
            if (a) a->transform().SetPosition(transform().position());
        }
    }
}

}  // namespace kungfu
