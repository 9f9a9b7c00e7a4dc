/*
 * Offers each back press to TakeBackFirst, and if it is not used there, quits or loads the parent
 * scene.
 */
#include "shell/BackAndroid.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"

namespace shell {

void BackAndroid::Update() {
    if (!engine::Input::backKeyDown()) return;
    if (TakeBackFirst && TakeBackFirst()) return;
    if (ParentLeveleName == "Quit")
        engine::Application::Quit();
    else
        engine::SceneManager::LoadScene(ParentLeveleName);
}

}  // namespace shell
