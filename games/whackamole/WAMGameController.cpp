/*
 * Runs a whack-a-mole session: the clock, the hammer, the waves of moles, scoring, levels and the
 * end screens. Update counts the clock down, moves the hammer and replaces the wave at intervals;
 * HitBonus turns a strike into points or lost time. UpdateScore raises the level or starts
 * Victory, and UpdateTime starts GameOver when the clock is empty. isGameOver is the shared gate
 * that ends play and keeps a second ending from starting. An advert may come before the results,
 * and its end is picked up by Update.
 */
#include "games/whackamole/WAMGameController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "characters/InGameCustomSpriteController.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "games/whackamole/WAMMole.h"
#include "shell/GameRunProtocol.h"

namespace whackamole {

using engine::Debug;
using engine::GameObject;
using engine::Input;
using engine::KeyCode;
using engine::Vec3;
using shell::GameRunProtocol;

namespace {

// A float as the game's texts show it: "5", "2.5".
std::string WamNumber(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Direction keys: arrows or WASD, -1, 0 or 1.
float WamVerticalAxis() {
    // Opposite keys held together cancel out to 0.
    float v = 0;
    if (Input::GetKey(KeyCode::UpArrow) || Input::GetKey(KeyCode::W)) v += 1;
    if (Input::GetKey(KeyCode::DownArrow) || Input::GetKey(KeyCode::S)) v -= 1;
    return v;
}

// Gives null when the parent, the child or its Text is missing, so callers need a single test.
engine::Text* WamChildText(GameObject* parent, std::string_view path) {
    if (!parent) return nullptr;
    engine::Transform* t = parent->transform().Find(path);
    return t ? t->gameObject().GetComponent<engine::Text>() : nullptr;
}

}  // namespace

WAMGameController::WAMGameController() {
    ExposeOperation("GameEndAfterAd", &WAMGameController::GameEndAfterAd);
    ExposeOperation("UpdateTime", &WAMGameController::UpdateTime);
    ExposeOperation("UpdateScore", &WAMGameController::UpdateScore);
    ExposeOperation("LevelUp", &WAMGameController::LevelUp);
    ExposeOperation("Unpause", &WAMGameController::Unpause);
    ExposeOperation("Restart", &WAMGameController::Restart);
    ExposeOperation("MainMenu", &WAMGameController::MainMenu);
}

// Maps the button names used by the settings to keys; a name not listed here reads as not pressed.
bool WAMGameController::GetButtonDown(const std::string& button) {
    if (button == "Fire1")
        return Input::GetMouseButtonDown(0) || Input::GetKeyDown(KeyCode::LeftControl);
    if (button == "Submit")
        return Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space);
    if (button == "Cancel") return Input::backKeyDown();
    return false;
}

bool WAMGameController::GetButtonUp(const std::string& button) {
    if (button == "Fire1")
        return Input::GetMouseButtonUp(0) || Input::GetKeyUp(KeyCode::LeftControl);
    if (button == "Submit")
        return Input::GetKeyUp(KeyCode::Return) || Input::GetKeyUp(KeyCode::Space);
    if (button == "Cancel") return Input::GetKeyUp(KeyCode::Escape);
    return false;
}

void WAMGameController::Awake() {
    // Shown for the build, hidden again at start.
    if (pauseCanvas) pauseCanvas->SetActive(true);
    if (!playerObject) {
        playerObject = GameObject::FindWithTag("Player");
        // The animator is looked up only along with the player object; a hammer set by the scene
        // needs its animator set too.
        if (playerObject) playerAnimator = playerObject->GetComponentInChildren<engine::Animator>();
    }
}

void WAMGameController::Start() {
    gameSettings = GameRunProtocol::Register(*this);
    if (CustomSpriteControl) customSprites = CustomSpriteControl->GetSpriteList(5, false, false);
    GameRunProtocol::HidePanels({ShareUI.get()});
    GameRunProtocol::StartCapture(gifShare.get());
    UpdateScore();
    GameRunProtocol::HidePanels({gameOverCanvas.get(), victoryCanvas.get(), pauseCanvas.get()});
    if (scoreManager) highScore = scoreManager->GetScore();
    soundSource = GameObject::FindWithTag(soundSourceTag);
    // Zero makes the first wave appear in the first frame after the start delay.
    showDelayCount = 0;
    // Adds the first level's time bonus on top of the starting time, besides setting the wave
    // size.
    UpdateLevel();
    if (!readyGoEffect.empty()) engine::Instantiate(readyGoEffect);
    m_lastPointer = Input::mousePosition();
}

void WAMGameController::Update() {
    // Checked before the early returns below, because the advert ends while isGameOver is already
    // set.
    if (GameRunProtocol::TakeAfterAd(gameEndAfterAd)) GameEndAfterAd();
    const float dt = engine::Time::deltaTime();
    if (startDelay > 0) {
        startDelay -= dt;
        // Following the pointer during the delay keeps movement made in that time from counting as
        // new on the first live frame.
        m_lastPointer = Input::mousePosition();
        return;
    }
    if (isGameOver) {
        if (GetButtonDown(confirmButton))
            Restart();
        else if (GetButtonDown(pauseButton))
            MainMenu();
        return;
    }
    if (timeLeft > 0) {
        timeLeft -= dt;
        UpdateTime();
    } else {
        Debug::Log("timeleft is something else " + WamNumber(timeLeft));
        // Reached when the clock was already empty before this frame, as in a run with no levels
        // and no starting time; UpdateTime then ends it.
        UpdateTime();
    }
    // GameOver sets isGameOver ahead of its first wait, so the frame that empties the clock can
    // stop before a new wave.
    if (isGameOver) return;
    if (playerObject && !isPaused) MoveHammer();
    if (showDelayCount > 0) {
        showDelayCount -= dt;
    } else {
        showDelayCount = showDelay;
        ShowTargets(maximumTargets);
    }
    // Read while paused as well, since the same button closes the menu.
    if (GetButtonDown(pauseButton)) {
        if (isPaused)
            Unpause();
        else
            Pause(true);
    }
}

void WAMGameController::MoveHammer() {
    engine::Camera* cam = engine::Camera::main();
    const Vec3 pointer = Input::mousePosition();
    const bool moved = pointer.x != m_lastPointer.x || pointer.y != m_lastPointer.y;
    m_lastPointer = pointer;
    // The pointer takes control on any movement, press or touch and keeps it until a direction key
    // is used. The keys then move on from the last aim position.
    if (moved || Input::GetMouseButtonDown(0) || Input::touchCount() > 0) usingMouse = true;
    if (usingMouse && cam) {
        aimPosition = cam->ScreenToWorldPoint(pointer);
        aimPosition.z = 0;
    }
    const float h = Input::GetAxisRaw("Horizontal");
    const float v = WamVerticalAxis();
    if (h != 0 || v != 0) usingMouse = false;
    const float step = playerObjectSpeed * engine::Time::deltaTime();
    aimPosition.x += h * step;
    aimPosition.y += v * step;
    if (cam) {
        // The viewport corners in world units keep the aim inside the visible area, whichever
        // input moved it.
        const Vec3 low = cam->ViewportToWorldPoint({0, 0, 0});
        const Vec3 high = cam->ViewportToWorldPoint({1, 1, 0});
        aimPosition.x = std::clamp(aimPosition.x, low.x, high.x);
        aimPosition.y = std::clamp(aimPosition.y, low.y, high.y);
    }
    engine::Transform& hammer = playerObject->transform();
    // The hammer leans towards its motion.
    hammer.SetEulerAngles({0, 0, (hammer.position().x - aimPosition.x) * -10.0f});
    // Moved after the lean is set, because the lean needs the old position: going from x 1 to 1.5
    // gives (1 - 1.5) * -10 = 5 degrees, and a hammer at rest stands upright.
    hammer.SetPosition(aimPosition);
    // The swing starts on release, and a release over a UI element is left to that element.
    if (!engine::EventSystem::IsPointerOverUI({pointer.x, pointer.y}) &&
        GetButtonUp(attackButton) && playerAnimator)
        playerAnimator->Play("HammerDown");
}

void WAMGameController::UpdateTime() {
    // The clock counts to zero; a hit that costs more time than is left shows no minus sign.
    if (timeText) {
        char shown[16];
        // Rounded to whole seconds with two digits: 7.6 shows 08, and 0.4 shows 00 although play
        // goes on.
        std::snprintf(shown, sizeof shown, "%02d",
                      static_cast<int>(std::nearbyint(std::max(timeLeft, 0.0f))));
        timeText->text = shown;
    }
    // Several callers can find the clock empty; the flag lets only the first start GameOver.
    if (timeLeft <= 0 && !isGameOver) {
        Debug::Log("timesup");
        StartCoroutine(GameOver(0));
    }
}

// Replaces the whole wave: the old moles are removed, up to targetCount new ones are placed in
// free holes, and the hit streak starts over.
void WAMGameController::ShowTargets(int targetCount) {
    for (WAMMole* mole : engine::Engine::Get().FindObjectsOfType<WAMMole>())
        engine::Destroy(&mole->gameObject());
    const int holes = static_cast<int>(spawnPositions.size());
    if (holes == 0 || moles.empty()) {
        streak = 1;
        return;
    }
    // A hole whose mole is being removed still counts as taken until the frame ends.
    auto occupied = [&](int i) {
        GameObject* hole = spawnPositions[i].get();
        return !hole || hole->GetComponentInChildren<WAMMole>(true) != nullptr;
    };
    // Limits the tries so that full holes or failed spawns cannot loop forever: 2 targets allow 10
    // tries.
    for (int attempts = 5 * targetCount; attempts > 0 && targetCount > 0; --attempts) {
        const std::string& kind = moles[engine::Random::Range(0, static_cast<int>(moles.size()))];
        int index = engine::Random::Range(0, holes);
        // Walks on from a random hole, wrapping round: with 5 holes and a start at 4 it looks at
        // 4, 0, 1, 2, 3. If all are taken it ends where it began, hence the second test below.
        for (int looked = 0; looked < holes && occupied(index); ++looked)
            index = (index + 1) % holes;
        if (occupied(index)) continue;
        engine::Transform& hole = spawnPositions[index]->transform();
        GameObject* obj = engine::Instantiate(kind, hole.position(), {0, 0, 0});
        if (!obj) continue;
        WAMMole* mole = obj->GetComponent<WAMMole>();
        if (!customSprites.empty() && mole && mole->face)
            if (auto* sr = mole->face->GetComponent<engine::SpriteRenderer>())
                sr->sprite =
                    customSprites[engine::Random::Range(0, static_cast<int>(customSprites.size()))];
        // Being a child of the hole is what makes occupied() see this mole in later tries.
        obj->transform().SetParent(&hole, true);
        if (mole) {
            // The second draw happens only if the first fails, so the helmet chance applies to the
            // remainder: chances of 0.2 and 0.5 give 20% quick, 40% helmet and 40% plain moles.
            if (engine::Random::value() < quickChance)
                mole->ShowQuick(hideDelay);
            else if (engine::Random::value() < helmetChance)
                mole->ShowHelmet(hideDelay);
            else
                mole->ShowMole(hideDelay);
        }
        // Counted only for a spawned object, so a failed spawn costs a try but not a target.
        --targetCount;
    }
    streak = 1;
}

// Returns the spawned object so that the caller can turn it, or null when there is no effect to
// show.
GameObject* WAMGameController::Popup(Vec3 position, const std::string& text) {
    if (bonusEffect.empty()) return nullptr;
    GameObject* popup = engine::Instantiate(bonusEffect, position, {0, 0, 0});
    if (!popup) return nullptr;
    if (engine::Transform* t = popup->transform().Find("Text"))
        if (auto* tm = t->gameObject().GetComponent<engine::TextMesh>()) tm->text = text;
    return popup;
}

void WAMGameController::HitBonus(engine::Transform& hitSource) {
    // A strike that lands after the end changes nothing.
    if (bonusEffect.empty() || isGameOver) return;
    const WAMMole* mole = hitSource.gameObject().GetComponent<WAMMole>();
    // A target without a mole component scores as a plain one.
    const int m = mole ? mole->bonusMultiplier : 1;
    const Vec3 at = hitSource.position();
    GameObject* popup = nullptr;
    if (m < 0) {
        popup = Popup({at.x, at.y + 1, at.z}, "-" + std::to_string(timeSubtract) + " Secs!");
        timeLeft -= static_cast<float>(timeSubtract);
        // The clock shows the loss at once, and a clock it empties ends the game now.
        UpdateTime();
    } else {
        // The streak counts from 1 within a wave: a bonus of 10 on the third hit with multiplier 2
        // gives 10 * 3 * 2 = 60. A time penalty leaves the streak as it is.
        const int points = hitTargetBonus * streak * m;
        popup = Popup({at.x, at.y + 1, at.z}, "+" + std::to_string(points));
        score += points;
        ++streak;
        UpdateScore();
    }
    if (popup)
        popup->transform().Rotate({0, 0, static_cast<float>(engine::Random::Range(-10, 10))});
}

// Adds the value as given, without streak or multiplier, but can still raise the level or win the
// game.
void WAMGameController::ChangeScore(int changeValue) {
    score += changeValue;
    UpdateScore();
}

void WAMGameController::SetScoreMultiplier(int setValue) {
    scoreMultiplier = setValue;
}

void WAMGameController::UpdateScore() {
    if (scoreText) scoreText->text = std::to_string(score);
    if (levels.empty()) return;
    // Keeps the index valid for the lookups below, whatever value the scene set.
    currentLevel = std::clamp(currentLevel, 0, static_cast<int>(levels.size()) - 1);
    // Thresholds are totals, and one call climbs at most one level; a score past two thresholds
    // takes the second on the next call.
    if (score >= levels[currentLevel].scoreToNextLevel) {
        if (currentLevel < static_cast<int>(levels.size()) - 1) {
            ++currentLevel;
            UpdateLevel();
            LevelUpEffect();
        } else if (!isEndless && !isGameOver) {
            // Past the last threshold an endless game simply plays on. The flag test keeps later
            // points from starting Victory again.
            StartCoroutine(Victory(0));
        }
    }
    if (progressCanvas) {
        // The bar covers the current level alone: with thresholds 200 and 500, a score of 350
        // fills (350 - 200) / (500 - 200) = 0.5. A span of zero or less counts as full, which
        // avoids a division by zero.
        const float previous = currentLevel > 0 ? levels[currentLevel - 1].scoreToNextLevel : 0;
        const float span = levels[currentLevel].scoreToNextLevel - previous;
        const float fill = span > 0 ? (score - previous) / span : 1;
        for (auto* img : progressCanvas->GetComponentsInChildren<engine::Image>(true))
            if (img->type == engine::Image::Type::Filled)
                img->fillAmount = std::clamp(fill, 0.0f, 1.0f);
    }
}

void WAMGameController::LevelUp() {
    // Skips the score test; UpdateLevel clamps the index, so on the last level this grants its
    // bonus again.
    ++currentLevel;
    UpdateLevel();
    LevelUpEffect();
}

void WAMGameController::UpdateLevel() {
    if (levels.empty()) return;
    currentLevel = std::clamp(currentLevel, 0, static_cast<int>(levels.size()) - 1);
    if (engine::Text* t = WamChildText(progressCanvas.get(), "Text"))
        t->text = std::to_string(currentLevel + 1);
    const Level& level = levels[currentLevel];
    maximumTargets = level.maximumTargets;
    // Added to what is left, so unused time carries over: 12 s and a bonus of 5 make 17. Each call
    // adds it again, so call this once per level gained.
    timeLeft += level.timeBonus;
    UpdateTime();
}

// Runs after UpdateLevel, so the bonus it announces is the one just added.
void WAMGameController::LevelUpEffect() {
    if (!bonusEffect.empty() && !levels.empty()) {
        float y = 0;
        engine::Camera* cam = engine::Camera::main();
        // Turns the clock's screen position into a world height, so the popup appears level with
        // it.
        if (timeText && cam) y = cam->ScreenToWorldPoint(timeText->transform().position()).y;
        Popup({0, y, 0}, "EXTRA TIME!\n+" + WamNumber(levels[currentLevel].timeBonus));
    }
    PlayClip(soundLevelUp);
}

void WAMGameController::PlayClip(const ClipPtr& clip) {
    if (!soundSource || !clip) return;
    if (auto* source = soundSource->GetComponent<engine::AudioSource>()) {
        // The source is shared, so a pitch left by an earlier sound is reset first.
        source->pitch = 1;
        source->PlayOneShot(clip);
    }
}

// Freezes scaled time, which also holds the clock and the wave countdown; showMenu false leaves
// the panels as they are.
void WAMGameController::Pause(bool showMenu) {
    isPaused = true;
    engine::Time::SetTimeScale(0);
    if (showMenu) {
        GameRunProtocol::ShowPanels({pauseCanvas.get()});
        GameRunProtocol::HidePanels({gameCanvas.get()});
    }
}

void WAMGameController::Unpause() {
    isPaused = false;
    engine::Time::SetTimeScale(1);
    GameRunProtocol::HidePanels({pauseCanvas.get()});
    GameRunProtocol::ShowPanels({gameCanvas.get()});
}

void WAMGameController::OnClickPause() {
    // The key path gets these checks from the early returns in Update; an on-screen button arrives
    // outside it and needs its own.
    if (!isGameOver && !isPaused && startDelay <= 0) Pause(true);
}

bool WAMGameController::SaveScore(int value) {
    return scoreManager && scoreManager->SaveScore(value);
}

void WAMGameController::ShowFinalScore(GameObject* canvas) {
    if (engine::Text* t = WamChildText(canvas, "Base/TextScore"))
        t->text = "SCORE " + std::to_string(score);
    // Saved before the high score text is written, so a score that is accepted as the new best
    // appears in both lines.
    if (SaveScore(score)) {
        highScore = score;
        PlayClip(soundHighScore);
    }
    if (engine::Text* t = WamChildText(canvas, "Base/TextHighScore"))
        t->text = "HIGH SCORE " + std::to_string(highScore);
}

engine::Routine WAMGameController::GameOver(float delay) {
    Debug::Log("gameover");
    // Set before the wait, so that strikes and clock updates during the delay cannot start another
    // ending.
    isGameOver = true;
    if (gifShare) gifShare->StopCapture();
    co_await engine::WaitForSeconds(delay);
    GameRunProtocol::HidePanels({pauseCanvas.get(), gameCanvas.get()});
    // The callback uses this controller, so it must still exist when the protocol calls back.
    GameRunProtocol::ShowAdOrResults(gameSettings.get(), [this] {
        GameRunProtocol::ShowResults({gameOverCanvas.get(), ShareUI.get()}, gifShare.get());
    });
    if (gameOverCanvas) {
        // Filled in here even if an advert comes first, because GameEndAfterAd only shows the
        // panels.
        ShowFinalScore(gameOverCanvas.get());
        PlayClip(soundGameOver);
    }
}

// Only leaves a mark; Update collects it through TakeAfterAd and shows the results from there.
void WAMGameController::AfterAd() {
    GameRunProtocol::MarkAfterAd(gameEndAfterAd, "afterad called in wam");
}

void WAMGameController::GameEndAfterAd() {
    Debug::Log("GameEndAfterAd called in wam");
    GameRunProtocol::ShowResults({gameOverCanvas.get(), ShareUI.get()}, gifShare.get());
}

engine::Routine WAMGameController::Victory(float delay) {
    isGameOver = true;
    co_await engine::WaitForSeconds(delay);
    // Unlike GameOver, a win removes both canvases for good and goes straight to its own panel;
    // isGameOver already keeps the pause paths away from them.
    if (pauseCanvas) engine::Destroy(pauseCanvas.get());
    if (gameCanvas) engine::Destroy(gameCanvas.get());
    if (victoryCanvas) {
        victoryCanvas->SetActive(true);
        ShowFinalScore(victoryCanvas.get());
        PlayClip(soundVictory);
    }
}

void WAMGameController::Restart() {
    // Reloading the active scene builds a new controller, so score, level and clock return to the
    // scene's values.
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveSceneName());
}

void WAMGameController::MainMenu() {
    engine::SceneManager::LoadScene(mainMenuLevelName);
}

}  // namespace whackamole
