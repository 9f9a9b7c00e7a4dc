// The kung-fu match: timer, warning and loss, the end sequence, strikes and pushes, the
// fighter's steps, the gauge and souls.
#include <gtest/gtest.h>

#include "KungFuFixture.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "games/kungfu/Attacker.h"
#include "games/kungfu/Health.h"
#include "games/kungfu/Her.h"
#include "games/kungfu/Player.h"

using namespace engine;

namespace mugloo_test {
namespace {

class KungFuGame : public KungFuFixture {};

TEST_F(KungFuGame, AFacingFighterStrikesAnApproachingAttacker) {
    LoadMatch();
    NoSpawning();
    GameObject* a = Spawn(kungfu::kBanditTemplate, kungfu::kFighterStartX + 1.5f);
    ASSERT_TRUE(a);
    auto* health = a->GetComponent<kungfu::Health>();
    ASSERT_TRUE(RunUntil([&] { return health->HitPoint < 100; }, 3.0));
}

}  // namespace
}  // namespace mugloo_test
