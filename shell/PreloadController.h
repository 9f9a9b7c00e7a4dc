#pragma once
// The start-up age and consent gate of the preload scene. On the first start it asks the
// user's age; users above 20 are then asked whether adverts may be personalised, everyone
// else gets non-personalised adverts. The answers ("age", "gdpr") are stored, so later starts
// pass straight through. Every way out starts the ads SDK once and loads "HomeScene".
#include <array>
#include <utility>  // before Event.h, which uses std::exchange

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Dropdown.h"
#include "shell/GameSettings.h"

namespace shell {

class PreloadController : public engine::Component {
public:
    /// The scene loaded when the gate is passed.
    static constexpr const char* kHomeScene = "HomeScene";
    /// Ages above this are asked for consent.
    static constexpr int kConsentAge = 20;

    /// The consent question with its yes and no buttons.
    engine::Ref<engine::GameObject> gdprCanvas;
    /// The age question with the age list.
    engine::Ref<engine::GameObject> ageCanvas;
    /// Shown while "HomeScene" loads.
    engine::Ref<engine::GameObject> loadingCanvas;
    /// The age list: the scene's own entries (one prompt), then 1 to 140.
    engine::Ref<engine::Dropdown> ageDropdown;
    /// The ages 1 to 140.
    std::array<int, 140> ageOptions{};

    PreloadController();
    PreloadController(const PreloadController&) = delete;

    /// The age list's value-changed handler: the selected index is the age; 0 is ignored.
    void onAgeChange(engine::Dropdown& dropdown);
    /// Steppers beside the age list (its open list is long): move the selection by one
    /// without choosing it; OnClickAgeConfirm then chooses it as the list would.
    void OnClickAgeDown();
    void OnClickAgeUp();
    void OnClickAgeConfirm();
    /// Consent given: personalised adverts.
    void gdprClickYes();
    /// Consent refused: non-personalised adverts.
    void gdprClickNo();

    /// Gate start: runs once the preload scene is built, so the age list is complete before
    /// the first frame (and before a script selects from it).
    void Awake() override;

private:
    /// Starts the ads SDK (once per run) and leaves for the home screen.
    void GoHome(bool personalised);
    void StepAge(int delta);
    static void SetActive(const engine::Ref<engine::GameObject>& o, bool active);

    engine::Ref<GameSettings> gameSettings;
    bool m_left = false;
};

}  // namespace shell
