/*
 * Runs the game as a status machine that Update steps once a frame, with delayed calls moving it
 * between statuses. Start draws the rounds and shows the first panel; once the walkers are
 * released, characters spawn until the wave is full, and the next wave waits for the screen to
 * empty. After the third wave a short grace period leads to the check, which either sets up the
 * next round or ends the game through the run protocol. The current round and wave numbers select
 * the record that spawning, speeds and totals read, so they must be updated before anything
 * derived from them.
 */
#include "games/counter/GameManagerCounter.h"

#include <cstdio>
#include <utility>

#include "characters/InGameCustomSpriteController.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "games/counter/AudioControllerCounter.h"
#include "games/counter/InputManagerCounter.h"
#include "games/counter/ObjectMoveCounter.h"
#include "games/counter/SpawnPosition.h"
#include "shell/GameRunProtocol.h"

namespace counter {

using engine::Debug;
using shell::GameRunProtocol;

// Per round: the speed range, then (low, high, min good) for each wave.
const std::array<GameManagerCounter::RoundRule, GameManagerCounter::kRounds>
    GameManagerCounter::kRoundTable{{
        {0.04f, 0.06f, {{{2, 5, 1}, {2, 6, 1}, {2, 6, 1}}}},
        {0.06f, 0.08f, {{{3, 6, 1}, {3, 6, 1}, {3, 5, 1}}}},
        {0.08f, 0.10f, {{{3, 6, 1}, {2, 6, 1}, {4, 5, 1}}}},
        {0.10f, 0.11f, {{{3, 6, 1}, {4, 6, 0}, {3, 4, 1}}}},
        {0.10f, 0.11f, {{{3, 7, 2}, {3, 7, 2}, {3, 7, 1}}}},
        {0.11f, 0.12f, {{{4, 7, 2}, {4, 7, 3}, {4, 7, 1}}}},
        {0.11f, 0.12f, {{{4, 7, 2}, {4, 7, 2}, {4, 7, 1}}}},
        {0.10f, 0.11f, {{{4, 7, 2}, {4, 7, 2}, {4, 7, 1}}}},
        {0.10f, 0.11f, {{{4, 7, 2}, {4, 7, 2}, {4, 7, 1}}}},
        {0.10f, 0.12f, {{{4, 7, 2}, {4, 7, 2}, {4, 7, 1}}}},
        {0.11f, 0.12f, {{{4, 7, 2}, {4, 7, 2}, {4, 7, 1}}}},
        {0.11f, 0.12f, {{{5, 7, 2}, {4, 7, 2}, {4, 7, 1}}}},
    }};

// The Invoke calls below name their targets with these same strings, so renaming an operation
// means changing both places.
GameManagerCounter::GameManagerCounter() {
    ExposeOperation("GameEndAfterAd", &GameManagerCounter::GameEndAfterAd);
    ExposeOperation("HideRoundDisplay", &GameManagerCounter::HideRoundDisplay);
    ExposeOperation("BeginRound", &GameManagerCounter::BeginRound);
    ExposeOperation("SetCheckResultStatus", &GameManagerCounter::SetCheckResultStatus);
    ExposeOperation("CheckGameResults", &GameManagerCounter::CheckGameResults);
    ExposeOperation("CheckNextRoundOrFinish", &GameManagerCounter::CheckNextRoundOrFinish);
    ExposeOperation("NextRound", &GameManagerCounter::NextRound);
    ExposeOperation("TriggerWinCondition", &GameManagerCounter::TriggerWinCondition);
    ExposeOperation("CalTotalCharsInRound", &GameManagerCounter::CalTotalCharsInRound);
    ExposeOperation("DoSpawnCheck", &GameManagerCounter::DoSpawnCheck);
    ExposeOperation("SetSpeed", &GameManagerCounter::SetSpeed);
    ExposeOperation("SpawnCharacter", &GameManagerCounter::SpawnCharacter);
    ExposeOperation("DecreaseChar", &GameManagerCounter::DecreaseChar);
}

// Good characters are drawn after the wave's size because the size is their upper bound; bad ones
// are the remainder, so the two add up to the size.
std::array<GameRound, GameManagerCounter::kRounds> GameManagerCounter::DrawRounds() {
    std::array<GameRound, kRounds> rounds{};
    for (int r = 0; r < kRounds; ++r) {
        const RoundRule& rule = kRoundTable[static_cast<size_t>(r)];
        GameRound round(rule.minSpeed, rule.maxSpeed);
        for (int w = 0; w < kWavesPerRound; ++w) {
            const WaveRule& wr = rule.waves[static_cast<size_t>(w)];
            // Random::Range on ints excludes its upper end.
            const int numChars = engine::Random::Range(wr.low, wr.high);
            // With the rule (2, 5, 1) the wave has 2 to 4 characters; if 4 are drawn, 1 to 3 are
            // good. The excluded upper end leaves at least one bad character in a wave. Each row
            // of the table keeps low above minGood, so this range is not empty; new rows must do
            // the same.
            const int numGood = engine::Random::Range(wr.minGood, numChars);
            round.Waves[static_cast<size_t>(w)] = Wave(numChars, numGood, numChars - numGood);
        }
        rounds[static_cast<size_t>(r)] = round;
    }
    return rounds;
}

void GameManagerCounter::Start() {
    // The engine always paces frames at 60 per second, the rate the per-frame speeds assume.
    gameSettings = GameRunProtocol::Register(*this);
    // When this list stays empty, good characters keep the face sprite of their template.
    if (CustomSpriteControl)
        customSprites = CustomSpriteControl->GetSpriteList(kMaxFaces, false, false);
    GameRunProtocol::HidePanels({GameOverObject.get(), HighScoreText.get(),
                                 GameCompleteText ? &GameCompleteText->gameObject() : nullptr});

    // The rounds must be drawn before SetSpeed and CalTotalCharsInRound, which read the current
    // round's record.
    gameRounds = DrawRounds();
    currentRound = 1;
    currentWave = 1;
    currentSpawnPos = 0;
    resetSpawnPos = false;
    SetSpeed();

    shuffleSpawnPoints(SpawnPoints);
    CalTotalCharsInRound();
    DisplayRound(1);

    GameRunProtocol::HidePanels({ShareUI.get()});
    // The walkers start 2 s from here (1.5 s of panel and a 0.5 s pause) while the capture runs
    // from 1 s to 4 s, so the first round's GIF also shows the end of the panel.
    StartCoroutine(WaitToStartCapture());
}

void GameManagerCounter::Update() {
    // The measured frame rate, once a second (a line every frame would crowd out the log).
    const float now = engine::Time::time();
    if (now - m_rateTime >= 1.0f && now > 0) {
        m_rateTime = now;
        // An average over the whole run, not over the last second: 600 frames at 10 s logs 60.0.
        m_rateFrames = engine::Time::frameCount();
        char line[64];
        std::snprintf(line, sizeof line, "frame rate %.1f",
                      static_cast<double>(m_rateFrames) / static_cast<double>(now));
        Debug::Log(line);
    }

    // Runs before the switch, so a round whose last character has gone is seen as kLastGone and
    // moved to kGrace within the same frame.
    DoSpawnCheck();

    switch (currentGameStatus) {
        case kCheck:
            Debug::Log("****update checkresults here");
            // This sets the status back to kPanel, so the count is judged once and not again in
            // the next frame.
            CheckGameResults();
            if (FootStepsSound) FootStepsSound->Stop();
            break;
        case kLastGone:
            if (FootStepsSound) FootStepsSound->Stop();
            // Leaving kLastGone at once means the delayed check is queued a single time; staying
            // in it would queue another every frame.
            currentGameStatus = kGrace;
            Invoke("SetCheckResultStatus", kCheckDelay);
            break;
        case kWalking:
            if (FootStepsSound && !FootStepsSound->isPlaying()) FootStepsSound->Play();
            break;
        default:
            if (FootStepsSound) FootStepsSound->Stop();
            break;
    }

    // AfterAd only marks the flag; the results step itself runs here, inside the frame update.
    if (GameRunProtocol::TakeAfterAd(gameEndAfterAd)) GameEndAfterAd();
}

const GameRound& GameManagerCounter::CurrentRound() const {
    // Out-of-range numbers are clamped before the 1-based round becomes an index: 0 gives index 0
    // and 13 gives index 11.
    const int r = currentRound < 1 ? 1 : (currentRound > kRounds ? kRounds : currentRound);
    return gameRounds[static_cast<size_t>(r - 1)];
}

const Wave& GameManagerCounter::CurrentWave() const {
    const int w = currentWave < 1 ? 1 : (currentWave > kWavesPerRound ? kWavesPerRound : currentWave);
    return CurrentRound().Waves[static_cast<size_t>(w - 1)];
}

// ---- Round flow -----------------------------------------------------------------------------

void GameManagerCounter::DisplayRound(int round) {
    // The round number is a parameter because later rounds are announced while currentRound still
    // holds the round just passed; NextRound raises it when the panel's time is up.
    currentGameStatus = kPanel;
    if (RoundDisplayPanel) RoundDisplayPanel->SetActive(true);
    if (RoundDisplayText) RoundDisplayText->text = "Round " + std::to_string(round);
    Invoke("HideRoundDisplay", kRoundPanelSeconds);
}

void GameManagerCounter::HideRoundDisplay() {
    if (RoundDisplayPanel) RoundDisplayPanel->SetActive(false);
    Invoke("BeginRound", kBeginDelay);
}

void GameManagerCounter::BeginRound() {
    currentGameStatus = kWalking;
}

// Called one second after kGrace begins. Taps stop counting from here, and the next Update does
// the check.
void GameManagerCounter::SetCheckResultStatus() {
    currentGameStatus = kCheck;
}

void GameManagerCounter::CheckGameResults() {
    Debug::Log("checkgameresults");
    currentGameStatus = kPanel;
    // Without an input manager the count is taken as 0, which is wrong for any round that has a
    // good character.
    const int counted = inputManagerCounter ? inputManagerCounter->CurrentCount : 0;
    DisplayResults(counted, totalGoodCharsInRound);
}

void GameManagerCounter::DisplayResults(int counted, int actualNumber) {
    Debug::Log("displayResults");
    if (RoundDisplayPanel) RoundDisplayPanel->SetActive(true);
    std::string verdict;
    if (counted == actualNumber) {
        verdict = "Yay!";
        if (audioController) audioController->PlaySuccessSound();
        // From a right verdict to the next walkers takes 3.5 s: 1.5 s of verdict, 1.5 s of round
        // panel and a 0.5 s pause.
        Invoke("CheckNextRoundOrFinish", kNextRoundDelay);
    } else {
        if (GameOverTitle) GameOverTitle->SetActive(true);
        verdict = "Boo!";
        Debug::Log("game over");
        if (audioController) audioController->PlayFailSound();
        if (InGameUIObject) InGameUIObject->SetActive(false);
        // The failed round does not score: losing in round 5 gives 4, losing in round 1 gives 0.
        // This must be set before EndGame, which may show and save the score at once.
        finalRound = currentRound - 1;
        if (inputManagerCounter) inputManagerCounter->HideControls();
        // The verdict panel is timed from here only when the results came at once; after an advert
        // GameEndAfterAd starts that timer instead, so the player still sees the verdict.
        if (EndGame()) StartCoroutine(HideRoundDisplayAfter());
    }
    if (RoundDisplayText)
        RoundDisplayText->text = verdict + "\n Number counted: " + std::to_string(counted) +
                                 "\n Actual number: " + std::to_string(actualNumber);
}

void GameManagerCounter::CheckNextRoundOrFinish() {
    if (RoundDisplayPanel) RoundDisplayPanel->SetActive(false);
    if (currentRound < kRounds) {
        DisplayRound(currentRound + 1);
        // Same delay as the panel's own, so the new round is set up as its panel goes away and
        // before the walkers are released 0.5 s later.
        Invoke("NextRound", kNextRoundDelay);
        return;
    }
    Debug::Log("********************end game****************");
    finalRound = kRounds;
    if (GameCompleteText) GameCompleteText->gameObject().SetActive(true);
    if (InGameUIObject) InGameUIObject->SetActive(false);
    EndGame();
}

void GameManagerCounter::NextRound() {
    if (currentRound >= kRounds) {
        Debug::Log("********************end game****************");
        return;
    }
    // The panel's own HideRoundDisplay runs now too, so BeginRound comes twice; both set 1.
    HideRoundDisplay();
    if (inputManagerCounter) inputManagerCounter->ResetCount();
    // Still holds the size of the last wave. Left at 4, a first wave of 5 would get only one
    // character.
    numberCharsCreated = 0;
    // Must come before SetSpeed and CalTotalCharsInRound, or the new round would run with the old
    // speeds and the old right answer.
    currentRound += 1;
    currentWave = 1;
    SetSpeed();
    shuffleSpawnPoints(SpawnPoints);
    CalTotalCharsInRound();
    resetSpawnPos = false;
    currentSpawnPos = 0;
    StartCoroutine(WaitToStartCapture());
}

bool GameManagerCounter::EndGame() {
    // The callback covers the case without an advert. With one, the results wait for AfterAd and
    // GameEndAfterAd.
    return !GameRunProtocol::ShowAdOrResults(gameSettings.get(), [this] { ShowResultsNow(); });
}

void GameManagerCounter::ShowResultsNow() {
    GameRunProtocol::ShowPanels({GameOverObject.get()});
    // A new best leaves the score line hidden for now; TriggerWinCondition shows it with its sound
    // 1.5 s later. Any other score is shown immediately.
    if (scoreManager && scoreManager->SaveScore(finalRound))
        Invoke("TriggerWinCondition", kHighScoreDelay);
    else
        ShowScoreLine("Score: " + std::to_string(finalRound));
    GameRunProtocol::ShowResults({ShareUI.get()}, gifShare.get());
}

void GameManagerCounter::AfterAd() {
    GameRunProtocol::MarkAfterAd(gameEndAfterAd, "afterad called in people counter");
}

void GameManagerCounter::GameEndAfterAd() {
    Debug::Log("GameEndAfterAd called in people counter");
    GameRunProtocol::ShowResults({GameOverObject.get(), ShareUI.get()}, gifShare.get());
    // The score is saved here and not before the advert, so each ending saves it on one path only:
    // here or in ShowResultsNow.
    if (scoreManager && scoreManager->SaveScore(finalRound))
        Invoke("TriggerWinCondition", kHighScoreDelay);
    else
        ShowScoreLine("Score: " + std::to_string(finalRound));
    StartCoroutine(HideRoundDisplayAfter());
}

void GameManagerCounter::TriggerWinCondition() {
    Debug::Log("inside TriggerWinCondition " + std::to_string(finalRound));
    if (audioController) audioController->PlayHighscoreSound();
    ShowScoreLine("New Highscore: " + std::to_string(finalRound));
}

void GameManagerCounter::ShowScoreLine(const std::string& text) {
    if (!HighScoreText) return;
    HighScoreText->SetActive(true);
    if (auto* label = HighScoreText->GetComponentInChildren<engine::Text>(true)) label->text = text;
}

engine::Routine GameManagerCounter::WaitToStartCapture() {
    co_await engine::WaitForSeconds(kCaptureDelay);
    if (gifShare) gifShare->StartCapture();
    co_await engine::WaitForSeconds(kCaptureSeconds);
    if (gifShare) gifShare->StopCapture();
}

engine::Routine GameManagerCounter::HideRoundDisplayAfter() {
    co_await engine::WaitForSeconds(kVerdictSeconds);
    if (RoundDisplayPanel) RoundDisplayPanel->SetActive(false);
}

// ---- Waves and characters -------------------------------------------------------------------

void GameManagerCounter::shuffleSpawnPoints(std::vector<engine::Ref<engine::GameObject>>& spawns) {
    const int n = static_cast<int>(spawns.size());
    for (int i = 0; i < n; ++i) {
        // Choosing from i onward, i included, is what makes each order equally likely; choosing
        // from the whole list at every step would favour some orders.
        const int j = engine::Random::Range(i, n);
        std::swap(spawns[static_cast<size_t>(i)], spawns[static_cast<size_t>(j)]);
    }
}

// Sums all three waves, since the player's count is checked once per round: waves with 2, 1 and 3
// good characters make 6 the right answer.
void GameManagerCounter::CalTotalCharsInRound() {
    totalCharsInRound = totalGoodCharsInRound = totalBadCharsInRound = 0;
    for (const Wave& w : CurrentRound().Waves) {
        totalCharsInRound += w.MaxChars;
        totalGoodCharsInRound += w.NumGood;
        totalBadCharsInRound += w.NumBad;
    }
    Debug::Log("total chars in round " + std::to_string(totalCharsInRound));
    Debug::Log("total good chars in round " + std::to_string(totalGoodCharsInRound));
    Debug::Log("total bad chars in round " + std::to_string(totalBadCharsInRound));
}

void GameManagerCounter::SetSpeed() {
    currentMinSpeed = CurrentRound().MinSpeed;
    currentMaxSpeed = CurrentRound().MaxSpeed;
    Debug::Log("min speed " + std::to_string(currentMinSpeed));
    Debug::Log("max speed " + std::to_string(currentMaxSpeed));
}

void GameManagerCounter::DoSpawnCheck() {
    if (currentGameStatus != kWalking && currentGameStatus != kLastGone) return;
    const Wave& w = CurrentWave();
    // One character per frame, so a wave of 5 is complete after five frames. The later branches
    // are reached only when the whole wave has been spawned.
    if (numberCharsCreated < w.MaxChars) {
        SpawnCharacter();
    } else if (NumberCharsOnScreen > 0) {
        // The wave's characters are still walking.
    } else if (currentWave < kWavesPerRound) {
        // The next wave starts spawning in the following frame. The points are shuffled again so
        // its lanes differ from the previous order.
        numberCharsCreated = 0;
        currentWave += 1;
        currentSpawnPos = 0;
        SetSpeed();
        shuffleSpawnPoints(SpawnPoints);
        resetSpawnPos = false;
    } else {
        currentGameStatus = kLastGone;
    }
}

engine::GameObject* GameManagerCounter::CreateFrom(const std::vector<std::string>& templates,
                                                   engine::Vec3 position) {
    if (templates.empty()) return nullptr;
    const int pick = engine::Random::Range(0, static_cast<int>(templates.size()));
    return engine::Instantiate(templates[static_cast<size_t>(pick)], position);
}

void GameManagerCounter::SpawnCharacter() {
    const Wave& w = CurrentWave();
    // The index before the increment decides the kind: with NumGood 2 of 5, characters 0 and 1 are
    // good and 2 to 4 are bad. The shuffled points keep this order from showing in the lanes.
    const int k = numberCharsCreated;
    numberCharsCreated += 1;
    // Counted before the character exists; the branch for a failed creation takes it back.
    NumberCharsOnScreen += 1;

    const int points = static_cast<int>(SpawnPoints.size());
    // A short list (fewer than two points) still gives a valid index.
    if (currentSpawnPos >= points) currentSpawnPos = 0;
    engine::GameObject* p =
        points > 0 ? SpawnPoints[static_cast<size_t>(currentSpawnPos)].get() : nullptr;
    const engine::Vec3 at = p ? p->transform().position() : engine::Vec3{};

    engine::GameObject* character = nullptr;
    if (k < w.NumGood) {
        character = CreateFrom(GoodCharacters, at);
        if (character && !customSprites.empty()) {
            Debug::Log("we have custom sprites");
            const int pick = engine::Random::Range(0, static_cast<int>(customSprites.size()));
            // A template without this child keeps its own look and is still counted as good.
            if (engine::Transform* face = character->transform().Find(kFaceChild))
                if (auto* sr = face->gameObject().GetComponent<engine::SpriteRenderer>())
                    sr->sprite = customSprites[static_cast<size_t>(pick)];
        } else if (character) {
            Debug::Log("we don't have custom sprites");
        }
    } else {
        character = CreateFrom(currentRound >= kFinalBadRound ? BadCharactersFinal : BadCharacters,
                               at);
    }

    if (character) {
        float lo = currentMinSpeed, hi = currentMaxSpeed;
        if (resetSpawnPos) {
            Debug::Log("resetspawnpos");
            // The reused point already released a character a few frames earlier. Half the range
            // stays below the full one in every round (0.04 to 0.06 becomes 0.02 to 0.03), so the
            // later walker is always given the lower speed.
            lo /= 2;
            hi /= 2;
        }
        const bool leftToRight = [&] {
            auto* sp = p ? p->GetComponent<SpawnPosition>() : nullptr;
            // A missing point or one without a SpawnPosition counts as left to right.
            return !sp || sp->DirectionLeftToRight;
        }();
        if (auto* move = character->GetComponent<ObjectMoveCounter>()) {
            move->speed = engine::Random::Range(lo, hi);
            move->moveLeftToRight = leftToRight;
        }
        // Facing left. (A zero depth scale would make the transform singular.)
        if (!leftToRight) character->transform().SetLocalScale({-1, 1, 1});
    } else {
        // Nothing was made, so nothing will walk off: the wave must not wait for it.
        NumberCharsOnScreen -= 1;
        Debug::Log("people counter: no character template to spawn");
    }

    currentSpawnPos += 1;
    // With six points, the first five characters take indices 0 to 4; the sixth, the most a wave
    // can hold, starts again at index 0 with half speed.
    if (currentSpawnPos == points - 1) {
        currentSpawnPos = 0;
        resetSpawnPos = true;
        Debug::Log("reset spawnpos");
    }
}

bool GameManagerCounter::ClickCounter() {
    // Taps are refused while a panel is up and in the frame of the check, so the count cannot
    // change once it is being judged. The caller must change the count only on true.
    if (currentGameStatus != kWalking && currentGameStatus != kLastGone &&
        currentGameStatus != kGrace)
        return false;
    if (audioController) audioController->PlayClickSound();
    return true;
}

// Must be called exactly once for each character that leaves. A missing call keeps the wave from
// ending; an extra one lets a wave end early, and the error carries into later rounds because the
// number is never reset.
void GameManagerCounter::DecreaseChar() {
    NumberCharsOnScreen -= 1;
}

}  // namespace counter
