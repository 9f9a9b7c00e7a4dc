/*
 * Asks for the player's age and, where needed, for consent to personalised adverts before the home
 * screen opens. Awake reads the stored answers and either goes straight on or shows the age or
 * consent canvas; the buttons then store the missing answer. The paths that leave all end in
 * GoHome, which sets up the adverts and loads the home scene, and m_left keeps later presses from
 * acting again.
 */
#include "shell/PreloadController.h"

#include <algorithm>
#include <string>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"

namespace shell {

using engine::Debug;
using engine::PlayerPrefs;

PreloadController::PreloadController() {
    for (int i = 0; i < static_cast<int>(ageOptions.size()); ++i) ageOptions[i] = i + 1;
    ExposeOperation("gdprClickYes", &PreloadController::gdprClickYes);
    ExposeOperation("gdprClickNo", &PreloadController::gdprClickNo);
    ExposeOperation("OnClickAgeDown", &PreloadController::OnClickAgeDown);
    ExposeOperation("OnClickAgeUp", &PreloadController::OnClickAgeUp);
    ExposeOperation("OnClickAgeConfirm", &PreloadController::OnClickAgeConfirm);
}

void PreloadController::SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
    if (o) o->SetActive(active);
}

void PreloadController::Awake() {
    SetActive(gdprCanvas, false);
    SetActive(ageCanvas, false);

    for (int i = 0; i < static_cast<int>(ageOptions.size()); ++i) ageOptions[i] = i + 1;
    if (ageDropdown) {
        std::vector<std::string> entries;
        entries.reserve(ageOptions.size());
        for (int a : ageOptions) entries.push_back(std::to_string(a));
        // The entries follow the prompt at index 0, so the index of an entry equals its age: "7"
        // stands at index 7. onAgeChange relies on this.
        ageDropdown->AddOptions(entries);
        engine::Dropdown* list = ageDropdown.get();
        ageDropdown->onValueChanged.Subscribe(*this, [this, list](int) {
            // The list outlives neither this handler's subscription nor the scene.
            onAgeChange(*list);
        });
    }

    gameSettings = GameSettings::Find();
    if (!gameSettings) Debug::Log("no GameSettings: the gate runs without adverts");

    const int age = PlayerPrefs::GetInt("age");
    if (age != 0) {
        if (gameSettings) gameSettings->age = age;
        const std::string gdpr = PlayerPrefs::GetString("gdpr");
        // With no consent answer stored, age 12 goes home without personalised adverts, while age
        // 30 gets the consent dialog.
        if (!gdpr.empty() || age <= 16) {
            SetActive(gdprCanvas, false);
            const bool personalised = gdpr == "yes";
            Debug::Log(personalised ? "**custom ads cont to game" : "no custom ads cont to game");
            GoHome(personalised);
        } else {
            SetActive(loadingCanvas, false);
            SetActive(gdprCanvas, true);
            Debug::Log("empty gdpr display dialog");
        }
    } else {
        SetActive(loadingCanvas, false);
        SetActive(ageCanvas, true);
        Debug::Log("age not set");
    }
}

void PreloadController::onAgeChange(engine::Dropdown& dropdown) {
    const int index = dropdown.value();
    Debug::Log("selected " + std::to_string(index));
    // Index 0 is the prompt, so confirming without a choice stores nothing and the age canvas
    // stays open.
    if (index <= 0 || m_left) return;
    if (index > static_cast<int>(ageOptions.size())) {
        Debug::Log("age index out of range: " + std::to_string(index));
        return;
    }
    const int age = index;
    PlayerPrefs::SetInt("age", age);
    PlayerPrefs::Save();
    // The age is saved before the hub is told, so it is kept even when no hub was found.
    if (gameSettings) gameSettings->age = age;
    SetActive(ageCanvas, false);
    if (age > kConsentAge) {
        SetActive(gdprCanvas, true);
        return;
    }
    // Up to kConsentAge the question is not asked; "no" is stored as the answer.
    PlayerPrefs::SetString("gdpr", "no");
    PlayerPrefs::Save();
    GoHome(false);
}

void PreloadController::StepAge(int delta) {
    if (!ageDropdown || m_left) return;
    const int last = ageDropdown->optionCount() - 1;
    int next = ageDropdown->value() + delta;
    // The prompt is not an age: stepping stays within 1 .. the last age.
    next = std::clamp(next, 1, std::max(1, last));
    // Setting the value silently matters: a notification would run onAgeChange and store the age
    // at the first step, before the player confirms.
    ageDropdown->SetValueWithoutNotify(next);
}

void PreloadController::OnClickAgeDown() {
    StepAge(-1);
}
void PreloadController::OnClickAgeUp() {
    StepAge(1);
}

void PreloadController::OnClickAgeConfirm() {
    if (ageDropdown) onAgeChange(*ageDropdown);
}

void PreloadController::gdprClickYes() {
    if (m_left) return;
    PlayerPrefs::SetString("gdpr", "yes");
    PlayerPrefs::Save();
    SetActive(gdprCanvas, false);
    GoHome(true);
}

void PreloadController::gdprClickNo() {
    if (m_left) return;
    PlayerPrefs::SetString("gdpr", "no");
    PlayerPrefs::Save();
    SetActive(gdprCanvas, false);
    GoHome(false);
}

void PreloadController::GoHome(bool personalised) {
    // A second answer (a double tap) must not start the SDK twice.
    if (m_left) return;
    m_left = true;
    // customAds has to be set before initAds, which requests the first advert. Without a hub the
    // home scene is still loaded.
    if (gameSettings) {
        gameSettings->customAds = personalised;
        gameSettings->initAds();
    }
    SetActive(loadingCanvas, true);
    engine::SceneManager::LoadScene(kHomeScene);
}

}  // namespace shell
