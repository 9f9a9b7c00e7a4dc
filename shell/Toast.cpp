/*
 * Keeps one message strip and fades it by its age. Show finds or builds the object and calls
 * Present, which resets the age and switches the object on. Update then adds to the age and
 * switches the object off once the opacity reaches zero.
 */
#include "shell/Toast.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/UiKit.h"

using namespace engine;

namespace shell {
namespace {
// Over every menu, panel and advert the app draws.
constexpr int kToastOrder = 1000;
constexpr Color kBackColor = ui::colors::ink.WithAlpha(0.92f);
}  // namespace

Toast* Toast::Find() {
    if (!Engine::Current()) return nullptr;
    // A faded toast is inactive, so a search of active objects alone would miss it and Show would
    // build a second one.
    GameObject* o = Engine::Get().FindIncludingInactive(kObjectName);
    return o ? o->GetComponent<Toast>() : nullptr;
}

Toast* Toast::Show(const std::string& message) {
    Debug::Log("Toast: " + message);
    if (!Engine::Current()) return nullptr;
    Toast* toast = Find();
    if (!toast) {
        GameObject* canvas = ui::Canvas(kObjectName, kToastOrder);
        DontDestroyOnLoad(canvas);
        // Low on the screen, above the row where screens keep their main button.
        GameObject* strip = ui::Group(canvas, "ToastStrip", {}, {960, 180});
        ui::Anchor(strip, {0.5f, 0}, {0, 430});
        toast = canvas->AddComponent<Toast>();
        toast->m_back = ui::Card(strip, "ToastBack", {}, {960, 180}, kBackColor);
        toast->m_back->raycastTarget = false;
        toast->m_text =
            ui::Label(strip, "ToastText", "", 46, {0, 4}, {880, 140}, ui::colors::white);
    }
    toast->Present(message);
    return toast;
}

void Toast::Present(const std::string& message) {
    m_message = message;
    m_age = 0;
    if (m_text) m_text->text = message;
    gameObject().SetActive(true);
    // Without this the strip could reappear in its last faded colours until the next Update.
    ApplyOpacity();
}

bool Toast::shown() const {
    return gameObject().activeInHierarchy() && opacity() > 0;
}

float Toast::opacity() const {
    if (m_age <= kShownSeconds) return 1;
    // At age 3.375 this gives 1 - 0.375 / 0.75 = 0.5; from 3.75 on the clamp holds it at 0.
    return std::clamp(1 - (m_age - kShownSeconds) / kFadeSeconds, 0.0f, 1.0f);
}

void Toast::ApplyOpacity() {
    const float a = opacity();
    // Scales the strip's own 0.92, so half opacity gives 0.46.
    if (m_back) m_back->color = kBackColor.WithAlpha(kBackColor.a * a);
    if (m_text) m_text->color = ui::colors::white.WithAlpha(a);
}

void Toast::Update() {
    m_age += Time::unscaledDeltaTime();
    ApplyOpacity();
    if (opacity() <= 0) gameObject().SetActive(false);
}

}  // namespace shell
