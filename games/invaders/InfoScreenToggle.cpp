/*
 * The info screen's own active flag is the state: Toggle flips it, gives the covered objects the
 * opposite and lets ShowImage pick the matching picture.
 */
#include "games/invaders/InfoScreenToggle.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"

namespace Invaders {
using namespace engine;

void InfoScreenToggle::Start() {
    if (infoScreen) infoScreen->SetActive(false);
    ShowImage();
}

void InfoScreenToggle::ShowImage() {
    const bool open = infoScreen && infoScreen->activeSelf();
    // A missing picture leaves the current one in place.
    if (buttonImage && (open ? closeInfoImage : openInfoImage))
        buttonImage->sprite = open ? closeInfoImage : openInfoImage;
}

void InfoScreenToggle::Toggle() {
    if (!infoScreen) return;
    const bool open = !infoScreen->activeSelf();
    infoScreen->SetActive(open);
    for (auto& o : objectsToHide)
        if (o) o->SetActive(!open);
    ShowImage();
}

}  // namespace Invaders
