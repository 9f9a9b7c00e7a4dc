#pragma once
// A fresh world for a game's tests (see ShellFixture): adverts answer at once, the random
// generator starts from 7, and helpers load scenes and run frames.
#include <string>

#include "engine/Application.h"
#include "engine/Random.h"
#include "engine/services/AdsNetwork.h"
#include "shell/GameSettings.h"
#include "tests/shell/ShellTestFixture.h"

namespace mugloo_test {

class GameFixture : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        engine::Application::ClearQuit();
        engine::AdsNetwork::SetFillDelay(0);
        engine::Random::InitState(7);
    }
    void TearDown() override {
        ShellFixture::TearDown();
        engine::Application::ClearQuit();
    }
    /// The settings hub, as the preload scene makes it (it survives scene loads).
    shell::GameSettings* AddHub() {
        return eng->CreateObject("GameSettings")->AddComponent<shell::GameSettings>();
    }
    /// Loads `scene` and builds it, before its first frame.
    void Load(const std::string& scene) {
        ASSERT_TRUE(eng->LoadScene(scene));
        eng->ProcessPendingSceneLoad();
    }
    /// Runs `n` frames of `seconds` each.
    void Frames(int n, double seconds = 1.0 / 60.0) { eng->RunFrames(n, seconds); }
    /// Runs frames until `done` holds, for at most `seconds` of game time; true if it held.
    template <class Pred>
    bool RunUntil(Pred done, double seconds, double frame = 1.0 / 60.0) {
        for (double t = 0; t < seconds && !done(); t += frame) eng->Tick(frame);
        return done();
    }
    /// Debug lines containing `text`.
    static int CountLines(const std::string& text) {
        int n = 0;
        for (const std::string& l : engine::Debug::Lines())
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
};

}  // namespace mugloo_test
