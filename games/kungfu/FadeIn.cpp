/*
 * Lowers the image's alpha from 1 by each frame's share of FadeInDuration, then deactivates its
 * own object once that much scene time has passed.
 */
#include "games/kungfu/FadeIn.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"

namespace kungfu {

void FadeIn::Start() {
    _image = GetComponent<engine::Image>();
    if (_image) _image->color.a = 1;
}

void FadeIn::Update() {
    if (engine::Time::timeSinceLevelLoad() < FadeInDuration) {
        if (_image && FadeInDuration > 0)
            _image->color.a -= engine::Time::deltaTime() / FadeInDuration;
    } else {
        gameObject().SetActive(false);
    }
}

}  // namespace kungfu
