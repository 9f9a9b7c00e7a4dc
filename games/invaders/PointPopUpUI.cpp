#include "games/invaders/PointPopUpUI.h"

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "games/invaders/Score.h"

namespace Invaders {

void PointPopUpUI::ShowAtPosition(engine::Vec3 /*position*/) {
    ++m_Shown;
    if (!score) score = engine::Engine::Get().FindObjectOfType<Score>();
    if (score) score->Add(1);
}

void PointPopUpUI::ShowTextAtPosition(const std::string& text, engine::Vec2 /*position*/) {
    engine::Debug::Log("points: " + text);
}

}  // namespace Invaders
