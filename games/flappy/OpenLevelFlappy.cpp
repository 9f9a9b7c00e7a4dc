/*
 * Gives a sprite press feedback by setting absolute scales, 0.9 then 1, so its resting scale must
 * be 1, and loads levelName on a click.
 */
#include "games/flappy/OpenLevelFlappy.h"

#include "engine/Engine.h"

namespace flappy {

void OpenLevelFlappy::OnMouseDown() {
    transform().SetLocalScale({0.9f, 0.9f, 1});
}

void OpenLevelFlappy::OnMouseUp() {
    transform().SetLocalScale({1, 1, 1});
}

void OpenLevelFlappy::OnMouseUpAsButton() {
    transform().SetLocalScale({1, 1, 1});
    engine::SceneManager::LoadScene(levelName);
}

}  // namespace flappy
