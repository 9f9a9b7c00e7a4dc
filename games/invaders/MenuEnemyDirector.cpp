/*
 * Keeps the backdrop busy: Start creates a random round and launches it a second later, and
 * OnRoundOver creates and launches the next at once.
 */
#include "games/invaders/MenuEnemyDirector.h"

#include "engine/Engine.h"
#include "engine/Random.h"
#include "games/invaders/Round.h"

namespace Invaders {
using namespace engine;

void MenuEnemyDirector::Start() { StartCoroutine(First()); }

Round* MenuEnemyDirector::CreateRound() {
    if (menuRounds.empty()) return nullptr;
    m_RoundIndex = Random::Range(0, static_cast<int>(menuRounds.size()));
    GameObject* o = Instantiate(menuRounds[m_RoundIndex], {}, {}, &transform());
    return o ? o->GetComponent<Round>() : nullptr;
}

Routine MenuEnemyDirector::First() {
    Ref<Round> round = CreateRound();
    co_await WaitForSeconds(1);
    // The check covers CreateRound's null result, as with an empty menuRounds.
    if (round) round->StartRound();
}

void MenuEnemyDirector::OnRoundOver() {
    if (Round* r = CreateRound()) r->StartRound();
}

}  // namespace Invaders
