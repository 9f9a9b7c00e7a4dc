/*
 * Shows one reusable text: Show resets its place and colour, activates it and restarts the fade,
 * while Update moves it up whether or not the fade has ended.
 */
#include "games/invaders/PointsText.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/TextMesh.h"

namespace Invaders {
using namespace engine;

void PointsText::Awake() {
    m_TextMesh = GetComponent<TextMesh>();
    // Fade lowers the alpha of the mesh itself, so the starting colour is kept for the next Show.
    if (m_TextMesh) m_InitialColour = m_TextMesh->color;
}

void PointsText::SetText(const std::string& t) {
    if (m_TextMesh) m_TextMesh->text = t;
}

std::string PointsText::text() const { return m_TextMesh ? m_TextMesh->text : std::string(); }
float PointsText::alpha() const { return m_TextMesh ? m_TextMesh->color.a : 0; }

void PointsText::Show(Vec3 position) {
    transform().SetPosition(position);
    if (m_TextMesh) m_TextMesh->color = m_InitialColour;
    gameObject().SetActive(true);
    if (m_Fade.running()) StopCoroutine(m_Fade);
    m_Fade = StartCoroutine(Fade());
}

// From alpha 1 it takes five steps, 0.8 down to about 0, in half a second.
Routine PointsText::Fade() {
    while (m_TextMesh && m_TextMesh->color.a > 0.1f) {
        m_TextMesh->color.a -= 0.2f;
        co_await WaitForSeconds(0.1);
    }
}

void PointsText::Update() {
    transform().Translate({0, moveSpeed * Time::deltaTime(), 0}, Space::World);
}

}  // namespace Invaders
