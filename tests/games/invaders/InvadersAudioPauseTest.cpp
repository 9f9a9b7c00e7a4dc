// The music player's queue and switches, the camera shake, and the pause that freezes a round.
#include <gtest/gtest.h>

#include <cmath>

#include "InvadersFixture.h"
#include "engine/PlayerPrefs.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "games/invaders/AudioPlayer.h"
#include "games/invaders/BGMAudioPlayer.h"
#include "games/invaders/CameraShake.h"
#include "games/invaders/EnemyMovement.h"
#include "games/invaders/PauseHandler.h"
#include "games/invaders/Projectile.h"

using namespace engine;
// Inside a namespace of its own: compiled in one batch with other games' tests, the
// game's names must not reach theirs.
namespace invaders_test {
using namespace Invaders;

namespace {

// Drives the music player, the camera shake and the pause menu through whole frames of the
// fixture's engine and checks the state they show from outside. Time is counted in frames, 60 to
// the second, so a change of 0.4 s is expected to be over after 24 of them. Music players are
// built by hand through one helper, while the pause test loads the game scene and gives it a round
// template of its own. Stored preferences and live objects outlast a loop pass, so each pass over
// the sound switches writes its own and destroys its player at the end.
class InvadersAudioPauseTest : public mugloo_test::InvadersFixture {
  protected:
    BGMAudioPlayer* MakeMusic() {
        Engine::BuildScope scope(*eng);
        GameObject* o = eng->CreateObject("BGM");
        o->AddComponent<AudioSource>();
        auto* bgm = o->AddComponent<BGMAudioPlayer>();
        bgm->gameAudio = {AudioClip::Load("sounds/invaders/space_loop.mus")};
        bgm->gameoverClip = AudioClip::Load("sounds/gameover.mus");
        // Kept below 1, so that a request for full volume makes the clamp visible.
        bgm->maxBGMVolume = 0.7f;
        return bgm;
    }
};

TEST_F(InvadersAudioPauseTest, QueuedVolumeChangesRunOneAfterTheOther) {
    BGMAudioPlayer* bgm = MakeMusic();
    Frames(2 * 60);  // the scene's fade-in
    ASSERT_NEAR(bgm->volume(), 0.7f, 1e-4f);
    // The three changes take 24, 36 and 30 frames and must not overlap: the first ends at frame
    // 24, the second at 60, the third at 90. Asking for the third at frame 6 must not cut the
    // first one short.
    bgm->SetVolume(0.2f, 0.4f);
    bgm->SetVolume(1.0f, 0.6f);  // clamped to the maximum
    Frames(6);
    bgm->SetVolume(0.5f, 0.5f);  // waits its turn
    Frames(18);  // 0.4 s
    EXPECT_NEAR(bgm->volume(), 0.2f, 1e-3f);
    // A finished change leaves the count, so the second and third are still in it.
    EXPECT_EQ(bgm->pendingVolumeChanges(), 2u);
    Frames(18);  // half way through the second
    // The second change runs from 0.2 to the clamped 0.7, not to 1.0, so its middle is 0.2 + 0.5 /
    // 2 = 0.45.
    EXPECT_NEAR(bgm->volume(), 0.45f, 0.02f);
    Frames(18);  // 1 s in all
    EXPECT_NEAR(bgm->volume(), 0.7f, 1e-3f);
    EXPECT_EQ(bgm->pendingVolumeChanges(), 1u);
    // The third change needs 30 frames; the extra one absorbs rounding in the summed frame times.
    Frames(31);
    EXPECT_NEAR(bgm->volume(), 0.5f, 1e-3f);
    bgm->IncreasePitch(5);
    EXPECT_FLOAT_EQ(bgm->pitch(), bgm->maxBGMPitch);
}

TEST_F(InvadersAudioPauseTest, TheSoundSwitchIsStoredAndSilencesEffectsMuteHoldsTheMusic) {
    const struct {
        int toggle, mute;
        bool effects, music;
    } cases[] = {{1, 0, true, true}, {0, 0, false, false}, {1, 1, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.toggle << c.mute);
        // Both preferences are written before the player is built, so that it starts out under
        // them.
        PlayerPrefs::SetInt("BGM_AUDIO_TOGGLE", c.toggle);
        PlayerPrefs::SetInt("Mute", c.mute);
        BGMAudioPlayer* bgm = MakeMusic();
        Frames(1);
        EXPECT_EQ(bgm->shouldPlay(), c.effects);
        EXPECT_EQ(bgm->musicAllowed(), c.mute == 0);
        EXPECT_EQ(bgm->GetComponent<AudioSource>()->isPlaying(), c.music);
        // The queue may already hold the opening fade, so only the growth is compared. The music
        // for the end of the game adds two changes even with the sound switch off; only the mute
        // setting keeps it from queueing.
        const size_t queued = bgm->pendingVolumeChanges();
        bgm->PlayGameOverBGM();
        EXPECT_EQ(bgm->pendingVolumeChanges() - queued, c.mute ? 0u : 2u);
        bgm->ToggleAudio();
        EXPECT_EQ(PlayerPrefs::GetInt("BGM_AUDIO_TOGGLE"), c.toggle ? 0 : 1);
        EXPECT_EQ(bgm->muted(), c.toggle == 1);
        Destroy(&bgm->gameObject());
        Frames(1);
    }
}

TEST_F(InvadersAudioPauseTest, AShakeHoldsItsDampenedStrengthThenFadesAndReturns) {
    // With a duration of 0.3 s, full strength lasts for three quarters of it, up to 0.225 s, and
    // then falls in a straight line. At 0.2625 s half of the fade has passed, which leaves 0.4 / 2
    // = 0.2.
    const struct {
        float elapsed, strength;
    } cases[] = {{0.0f, 0.4f}, {0.2f, 0.4f}, {0.225f, 0.4f}, {0.2625f, 0.2f}, {0.3f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(CameraShake::Strength(c.elapsed, 0.3f, 0.4f), c.strength, 1e-4f) << c.elapsed;

    Camera* cam = AddCamera();
    auto* shake = cam->gameObject().AddComponent<CameraShake>();
    shake->Begin(0.3f, 0.5f);
    float biggest = 0;
    // Thirteen frames are about 0.217 s, still inside the 0.225 s of full strength. A shake begun
    // with 0.5 may move the camera by 0.4 at most on either axis, which is the dampening at work.
    for (int f = 0; f < 13; ++f) {  // the first 0.2 s
        Frames(1);
        const Vec3 p = cam->transform().position();
        EXPECT_LE(std::fabs(p.x), 0.4f + 1e-5f);
        EXPECT_LE(std::fabs(p.y), 0.4f + 1e-5f);
        EXPECT_FLOAT_EQ(p.z, -1) << "depth kept";
        biggest = std::max({biggest, std::fabs(p.x), std::fabs(p.y)});
    }
    EXPECT_GT(biggest, 0.2f);
    // 21 frames in all are 0.35 s, past the end of the shake, so the camera must be exactly back
    // and not merely close.
    Frames(8);
    EXPECT_EQ(cam->transform().position(), (Vec3{0, 0, -1}));
    EXPECT_EQ(shake->running(), 0);
}

TEST_F(InvadersAudioPauseTest, PauseFreezesTheRoundAndResumeGoesOnWhereItStopped) {
    eng->RegisterTemplate("Walk", [] {
        GameObject* root = NewObject("Walk");
        root->AddComponent<Round>();
        // It takes the ship's shots and stays.
        PlainEnemy(&root->transform(), {0, 2}, 1000000)->AddComponent<EnemyMovement>()->moveSpeed = 0.02f;
        return root;
    });
    Load(kGameScene);
    auto* gm = eng->FindObjectOfType<GameManager>();
    gm->roundPrefabs = {"Walk"};
    ASSERT_TRUE(RunUntil([&] { return gm->IsPlaying(); }, 5.0));
    // Time for the ship to fire, since a shot in flight is needed below.
    Frames(20);
    auto* pause = eng->FindObjectOfType<PauseHandler>();
    ASSERT_TRUE(pause->pauseButton->interactable) << "usable during a round";
    Transform& enemy = gm->currentRound()->GetComponentInChildren<EnemyHealth>()->transform();
    Projectile* shot = eng->FindObjectOfType<Projectile>();
    ASSERT_TRUE(shot);
    // Kept from before the pause, because the shot has to fly on at the same velocity after the
    // resume.
    const Vec2 shotVel = shot->GetComponent<Rigidbody2D>()->velocity();

    pause->Pause();
    EXPECT_TRUE(pause->isPaused);
    EXPECT_TRUE(pause->pauseMenu->activeSelf());
    EXPECT_FALSE(pause->pauseButton->gameObject().activeSelf()) << "hidden behind the menu";
    EXPECT_EQ(pause->currentRoundText->text, "1");
    const Vec3 enemyAt = enemy.position(), shotAt = shot->transform().position();
    auto* health = gm->currentRound()->GetComponentInChildren<EnemyHealth>();
    const int hp = health->currentHitPoints();
    Frames(3 * 60);
    EXPECT_EQ(enemy.position(), enemyAt);
    EXPECT_EQ(shot->transform().position(), shotAt);
    EXPECT_GE(health->currentHitPoints(), hp - 2) << "the guns hold their fire (a shot in contact may land)";

    pause->Resume();
    EXPECT_FALSE(pause->pauseMenu->activeSelf());
    EXPECT_EQ(shot->GetComponent<Rigidbody2D>()->velocity(), shotVel);
    Frames(10);
    EXPECT_NE(enemy.position(), enemyAt);
}

}  // namespace

}  // namespace invaders_test
