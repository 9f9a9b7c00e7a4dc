/*
 * Applies the view, sleep and time settings once at Start, then checks the back key each frame.
 * Without a main camera only the aspect is skipped.
 */
#include "games/flappy/CameraAspectFlappy.h"

#include "engine/Application.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace flappy {

void CameraAspectFlappy::Start() {
    if (engine::Camera* cam = engine::Camera::main()) cam->aspect = kAspect;
    engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
    engine::Time::SetTimeScale(1);
}

void CameraAspectFlappy::LateUpdate() {
    if (engine::Input::backKeyDown()) engine::Application::Quit();
}

}  // namespace flappy
