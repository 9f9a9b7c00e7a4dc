#pragma once
// A fresh world for ninja run tests (see GameFixture): an engine with input, physics and a
// small headless screen, the ninja run's scenes and templates, and its class-wide state back
// at the start values.
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "games/ninja/GameManagerNinjaRun.h"
#include "games/ninja/NinjaScenes.h"
#include "games/ninja/PlatformGenerate.h"
#include "games/ninja/PlayerController.h"
#include "games/ninja/ScoreManagerNinja.h"
#include "games/ninja/SoundManagerNinja.h"
#include "games/ninja/Timer.h"
#include "tests/games/GameFixture.h"

namespace mugloo_test {

class NinjaFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        ResetClassState();
        input = eng->AddSubsystem(std::make_unique<engine::InputSystem>());
        eng->AddSubsystem(std::make_unique<engine::PhysicsSystem>());
        eng->AddSubsystem(engine::Renderer::CreateHeadless(90, 160));
        ninja::RegisterScenes(*eng);
    }
    void TearDown() override {
        GameFixture::TearDown();
        ResetClassState();
    }
    static void ResetClassState() {
        ninja::GameManagerNinjaRun::isRestart = true;
        ninja::GameManagerNinjaRun::GameCount = 0;
    }

    /// The game scene, started (the run is Playing; the ninja waits for its first tap). With
    /// `quiet` the generator places no obstacles or coins, so only what a test places is there.
    void LoadGame(bool quiet = true) {
        Load(ninja::kGameScene);
        gm = ninja::GameManagerNinjaRun::Instance();
        ASSERT_TRUE(gm);
        gen = eng->FindObjectOfType<ninja::PlatformGenerate>();
        ASSERT_TRUE(gen);
        if (quiet) {
            gen->Obstacles.clear();
            gen->sizeObstacles = 0;
            gen->coin.clear();
        }
        Frames(1);
        player = eng->FindObjectOfType<ninja::PlayerController>();
        sounds = ninja::SoundManagerNinja::Instance();
        scores = ninja::ScoreManagerNinja::Instance();
        ASSERT_TRUE(player && sounds && scores && gm->timer);
        sounds->played.Subscribe(*sounds, [this](const ninja::SoundManagerNinja::ClipPtr& c) {
            played.push_back(Role(c));
        });
    }
    /// The sound service's name for a clip.
    std::string Role(const ninja::SoundManagerNinja::ClipPtr& c) const {
        if (!c || !sounds) return "?";
        if (c == sounds->hit) return "hit";
        if (c == sounds->jump) return "jump";
        if (c == sounds->slash) return "slash";
        if (c == sounds->coin) return "coin";
        if (c == sounds->enemyHit) return "enemyHit";
        if (c == sounds->gameOver) return "gameOver";
        return "?";
    }
    /// Lets the ninja settle on the first block.
    void Land() {
        ASSERT_TRUE(RunUntil([&] { return player->isGrounded; }, 2.0));
        Frames(2);
    }
    /// A tap on the screen at viewport x (0..1), released a frame later.
    void Tap(float viewportX) {
        const engine::Vec2 p{viewportX * static_cast<float>(engine::Screen::width()),
                             0.5f * static_cast<float>(engine::Screen::height())};
        input->PointerDown(0, p);
        eng->Tick(1.0 / 60);
        input->PointerUp(0, p);
        eng->Tick(1.0 / 60);
    }
    void TapLeft() { Tap(0.2f); }
    void TapRight() { Tap(0.8f); }
    /// An obstacle of `tpl` standing `dx` ahead of the ninja, on the ninja's ground.
    engine::GameObject* ObstacleAhead(const std::string& tpl, float dx) {
        const engine::Vec3 p = player->transform().position();
        return engine::Instantiate(tpl, {p.x + dx, p.y - 0.62f, 0});
    }
    engine::Vec3 PlayerPos() const { return player->transform().position(); }

    engine::InputSystem* input = nullptr;
    engine::Ref<ninja::GameManagerNinjaRun> gm;
    engine::Ref<ninja::PlatformGenerate> gen;
    engine::Ref<ninja::PlayerController> player;
    engine::Ref<ninja::SoundManagerNinja> sounds;
    engine::Ref<ninja::ScoreManagerNinja> scores;
    std::vector<std::string> played;
};

}  // namespace mugloo_test
