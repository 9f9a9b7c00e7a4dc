#include "games/chef/OpenLevel.h"

#include "engine/Engine.h"

namespace chef {

void OpenLevel::OnMouseDown() {
    transform().SetLocalScale({0.9f, 0.9f, 1});
}

void OpenLevel::OnMouseUp() {
    // A press dragged off the button still lets it spring back.
    transform().SetLocalScale({1, 1, 1});
}

void OpenLevel::OnMouseUpAsButton() {
    transform().SetLocalScale({1, 1, 1});
    engine::SceneManager::LoadScene(levelName);
}

}  // namespace chef
