#pragma once
// Background layers moved by parallax: each frame a layer follows the camera's sideways move by
// a share given by its depth (-z: a layer farther behind, with a larger z, moves along with the
// camera and so looks slower), times smoothing x frame time. Starts when the run starts. The
// manager moves its own layers with the same two steps (Setup, Move).
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "games/ninja/GameState.h"

namespace engine {
class Camera;
}

namespace ninja {

class Parallaxing : public engine::Component {
  public:
    // Set by the scene.
    std::vector<engine::Ref<engine::GameObject>> backgrounds;
    float smoothing = 1;

    // Run-time state.
    std::vector<float> parallaxScales;
    engine::Ref<engine::Camera> cam;
    engine::Vec3 previousCamPos{};
    bool isFollow = false;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// Takes the main camera and its position, and one factor per layer (-z).
    static void Setup(const std::vector<engine::Ref<engine::GameObject>>& layers,
                      std::vector<float>& scales, engine::Ref<engine::Camera>& cam,
                      engine::Vec3& previousCamPos);
    /// Moves each layer by its share of the camera's move since the last call.
    static void Move(const std::vector<engine::Ref<engine::GameObject>>& layers,
                     const std::vector<float>& scales, const engine::Camera* cam,
                     engine::Vec3& previousCamPos, float smoothing);

  private:
    void OnGameStateChanged(GameState now, GameState old);
    engine::ScopedConnection m_state;
};

}  // namespace ninja
