/*
 * Runs a single routine from Start that ends by destroying the whole object, not just its text.
 */
#include "games/invaders/FadeOutText.h"

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"

namespace Invaders {
using namespace engine;

void FadeOutText::Awake() { m_Text = GetComponent<Text>(); }

void FadeOutText::Start() { StartCoroutine(Run()); }

Routine FadeOutText::Run() {
    co_await WaitForSeconds(secsToFadeOut);
    const float from = m_Text ? m_Text->color.a : 0;
    // A fadeOutTime of 0 skips the loop, so the division is never reached and the text vanishes at
    // once.
    for (float t = 0; t < fadeOutTime; t += Time::unscaledDeltaTime()) {
        if (m_Text) m_Text->color.a = Mathf::Lerp(from, 0, t / fadeOutTime);
        co_await NextFrame();
    }
    if (m_Text) m_Text->color.a = 0;
    Destroy(&gameObject());
}

}  // namespace Invaders
