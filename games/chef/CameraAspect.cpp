/*
 * Resets the sleep timeout and time scale once in Start, so values left by an earlier scene do not
 * carry over, then polls the back key in LateUpdate.
 */
#include "games/chef/CameraAspect.h"

#include "engine/Application.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/input/Input.h"

namespace chef {

void CameraAspect::Start() {
    engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
    engine::Time::SetTimeScale(1);
}

void CameraAspect::LateUpdate() {
    if (engine::Input::backKeyDown()) engine::Application::Quit();
}

}  // namespace chef
