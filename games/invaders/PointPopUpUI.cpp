/*
 * Builds a ring of inactive pop-ups at Start and hands them out in turn through Next. A point also
 * plays a sound and raises the score, even when no pop-up is there to show it.
 */
#include "games/invaders/PointPopUpUI.h"

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "games/invaders/AudioPlayer.h"
#include "games/invaders/Invaders.h"
#include "games/invaders/PointsText.h"
#include "games/invaders/Score.h"

namespace Invaders {
using namespace engine;

void PointPopUpUI::Awake() {
    if (GameObject* ui = GameObject::FindWithTag(Tags::UI)) m_ScoreText = ui->GetComponentInChildren<Score>(true);
    if (Camera* cam = Camera::main()) m_Audio = cam->GetComponent<AudioPlayer>();
}

void PointPopUpUI::Start() {
    for (int i = 0; i < NUM_TO_SHOW; ++i) {
        GameObject* o = Instantiate(pointsTextPrefab, transform().position());
        // A failed copy ends the filling, so the pool can hold fewer than NUM_TO_SHOW; Next
        // therefore wraps at the real size.
        if (!o) break;
        if (auto* p = o->GetComponent<PointsText>()) m_PointsPool.emplace_back(p);
        o->SetActive(false);
    }
}

// Takes the pop-up used longest ago, even if it is still visible: with 15 in the pool, the 16th
// request reuses the first.
PointsText* PointPopUpUI::Next() {
    if (m_PointsPool.empty()) return nullptr;
    PointsText* p = m_PointsPool[static_cast<size_t>(m_CurrentIndex)].get();
    m_CurrentIndex = (m_CurrentIndex + 1) % static_cast<int>(m_PointsPool.size());
    return p;
}

void PointPopUpUI::ShowAtPosition(Vec3 position) {
    if (m_Audio && audioOnPoint) m_Audio->PlayInstance(audioOnPoint);
    if (PointsText* p = Next()) {
        p->SetText("1");
        p->Show(position);
    }
    if (m_ScoreText) m_ScoreText->AddScore(1);
}

void PointPopUpUI::ShowTextAtPosition(const std::string& text, Vec2 position) {
    if (PointsText* p = Next()) {
        p->SetText(text);
        p->Show({position.x, position.y, 0});
    }
}

}  // namespace Invaders
