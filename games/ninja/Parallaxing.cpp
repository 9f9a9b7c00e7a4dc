/*
 * Shifts background layers by a share of the camera's sideways movement. The start of the run
 * calls Setup, which records the camera position and one factor per layer; Update then calls Move,
 * which compares against that position and stores the new one for the next frame. Setup must come
 * first, since Move shifts nothing without a camera and factors.
 */
#include "games/ninja/Parallaxing.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "games/ninja/GameManagerNinjaRun.h"

namespace ninja {

using engine::Vec3;

void Parallaxing::OnEnable() {
    m_state =
        GameManagerNinjaRun::GameStateChanged.Subscribe(this, &Parallaxing::OnGameStateChanged);
}

void Parallaxing::OnDisable() {
    m_state.Disconnect();
}

void Parallaxing::OnGameStateChanged(GameState now, GameState /*old*/) {
    if (now != GameState::Playing) return;
    isFollow = true;
    Setup(backgrounds, parallaxScales, cam, previousCamPos);
}

void Parallaxing::Update() {
    if (isFollow) Move(backgrounds, parallaxScales, cam.get(), previousCamPos, smoothing);
}

void Parallaxing::Setup(const std::vector<engine::Ref<engine::GameObject>>& layers,
                        std::vector<float>& scales, engine::Ref<engine::Camera>& cam,
                        Vec3& previousCamPos) {
    cam = engine::Camera::main();
    if (cam) previousCamPos = cam->transform().position();
    scales.clear();
    // A missing layer still gets a factor, 0, so scales and layers stay matched by index.
    for (const auto& layer : layers)
        scales.push_back(layer ? -layer->transform().position().z : 0.0f);
}

void Parallaxing::Move(const std::vector<engine::Ref<engine::GameObject>>& layers,
                       const std::vector<float>& scales, const engine::Camera* cam,
                       Vec3& previousCamPos, float smoothing) {
    if (!cam) return;
    const Vec3 camPos = cam->transform().position();
    // Capped at 1 so a long frame cannot overshoot the full offset.
    const float t = std::clamp(smoothing * engine::Time::deltaTime(), 0.0f, 1.0f);
    for (size_t i = 0; i < layers.size() && i < scales.size(); ++i) {
        engine::GameObject* layer = layers[i].get();
        if (!layer) continue;
        // For z 5 the factor is -5: a camera move of 0.2 gives -0.2 x -5 = 1, and at t 0.02 the
        // layer moves 0.02 to the right.
        const float parallax = (previousCamPos.x - camPos.x) * scales[i];
        Vec3 p = layer->transform().position();
        p.x += parallax * t;
        layer->transform().SetPosition(p);
    }
    previousCamPos = camPos;
}

}  // namespace ninja
