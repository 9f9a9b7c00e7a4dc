#pragma once
// A fresh world for people counter tests (see GameFixture): an engine with input, physics,
// (silent) audio and a small headless screen (portrait, as the game is played), the counter's
// scenes and templates, and helpers that start the game and speed its walkers up.
#include <memory>
#include <string>

#include "characters/DataService.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/Screen.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Renderer.h"
#include "engine/services/GifRecorder.h"
#include "games/counter/CounterScenes.h"
#include "games/counter/GameManagerCounter.h"
#include "games/counter/InputManagerCounter.h"
#include "tests/games/GameFixture.h"

namespace mugloo_test {

class CounterFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        input = eng->AddSubsystem(std::make_unique<engine::InputSystem>());
        eng->AddSubsystem(std::make_unique<engine::PhysicsSystem>());
        audio = eng->AddSubsystem(
            std::make_unique<engine::AudioSystem>(engine::AudioSystem::Clock::Game));
        // Drawing is most of a frame's cost: only the tests that record the screen draw.
        if (Draws())
            eng->AddSubsystem(engine::Renderer::CreateHeadless(180, 320));
        else
            engine::Screen::SetSize(180, 320);
        counter::RegisterScenes(*eng);
    }

    /// Whether the world is drawn (a small portrait screen), for tests of the recording.
    virtual bool Draws() const { return false; }

    /// The game scene after its first frame (the manager has drawn the rounds and shows
    /// "Round 1"). With `fast`, every round's walkers cross the street in well under a second.
    void LoadGame(bool fast = true) {
        Load(counter::kGameScene);
        Frames(1);
        gm = eng->FindObjectOfType<counter::GameManagerCounter>();
        ASSERT_TRUE(gm);
        im = gm->inputManagerCounter;
        ASSERT_TRUE(im);
        if (fast)
            for (auto& r : gm->gameRounds) r.MinSpeed = r.MaxSpeed = kFastSpeed;
        gm->SetSpeed();
        // Thumbnail GIFs: encoding full-size ones would be most of a test's time.
        if (gm->gifShare && gm->gifShare->recorder()) gm->gifShare->recorder()->captureWidth = 36;
    }
    /// Gives round `round` these waves and recomputes the answer when it is the current one.
    void SetWaves(int round, counter::Wave a, counter::Wave b, counter::Wave c) {
        gm->gameRounds[static_cast<size_t>(round - 1)].Waves = {a, b, c};
        if (gm->currentRound == round) gm->CalTotalCharsInRound();
    }
    /// Runs frames until the manager's status is `status`, for at most `seconds`.
    bool RunToStatus(int status, double seconds = 20) {
        return RunUntil([&] { return gm->currentGameStatus == status; }, seconds);
    }
    /// One sound voice more than before `action` means it played a sound.
    template <class F>
    size_t VoicesStartedBy(F action) {
        const size_t before = audio->mixer().activeVoices();
        action();
        const size_t after = audio->mixer().activeVoices();
        return after > before ? after - before : 0;
    }
    /// A saved character with a flat-coloured face (needs AddHub first).
    void AddCharacter(const std::string& file, engine::Color c) {
        const std::string path = shell::GameSettings::SAVE_DATA_PATH + "/" + file;
        ASSERT_TRUE(engine::Bitmap(500, 500, c).SavePng(path));
        characters::DataService::Instance().SaveData().AddPlayer(path);
    }

    /// World units a frame: a 9-unit street in about 20 frames.
    static constexpr float kFastSpeed = 0.45f;

    engine::InputSystem* input = nullptr;
    engine::AudioSystem* audio = nullptr;
    engine::Ref<counter::GameManagerCounter> gm;
    engine::Ref<counter::InputManagerCounter> im;
};

}  // namespace mugloo_test
