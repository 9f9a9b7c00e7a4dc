/*
 * Builds the shared pieces of a title menu on a canvas that the caller supplies. The banner and
 * the buttons are made without a position and then anchored to an edge or corner, so their offsets
 * count from there. Create the navigation hub before the Play and home buttons: they subscribe to
 * it as they are made, and with a null hub they appear but get no handler here.
 */
#include "shell/TitleKit.h"

#include "engine/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/AudioController.h"
#include "shell/BackAndroid.h"
#include "shell/InGameTitleController.h"
#include "shell/UiKit.h"

using namespace engine;

namespace shell::ui {

InGameTitleController* NavigationHub(const std::string& gameId, const std::string& backTo) {
    GameObject* hub = NewObject("InGameTitleController");
    auto* nav = hub->AddComponent<InGameTitleController>();
    nav->GameId = gameId;
    if (!backTo.empty()) hub->AddComponent<BackAndroid>()->ParentLeveleName = backTo;
    return nav;
}

void TitleBanner(GameObject* canvas, const std::string& name, int fontSize, float top,
                 Vec2 ribbonSize, Vec2 nameSize) {
    Image* ribbon = Picture(canvas, "Ribbon", "ui/ribbon.svg", {}, ribbonSize);
    // The offset is negative because y grows upwards from the top edge: with `top` at 200 the
    // ribbon sits at -200 and the name at -190.
    Anchor(&ribbon->gameObject(), {0.5f, 1}, {0, -top});
    Text* title = Label(canvas, "Title", name, fontSize, {}, nameSize);
    Anchor(&title->gameObject(), {0.5f, 1}, {0, -top + 10});
}

Button* PlayButton(GameObject* canvas, InGameTitleController* hub, Vec2 pos, Vec2 size,
                   int fontSize) {
    Button* play =
        TextButton(canvas, "OnClickStart", "Play", {}, size, ButtonStyle::Primary, fontSize);
    Anchor(&play->gameObject(), {0.5f, 0}, pos);
    if (hub) play->onClick.Subscribe(hub, &InGameTitleController::OnClickStart);
    return play;
}

Image* HintPill(GameObject* canvas, const std::string& text, int fontSize, Vec2 anchor, Vec2 pos,
                Vec2 size, Vec2 textSize) {
    // Only the pill is returned; the rest of the TextPill result is dropped.
    return TextPill(canvas, "HintPill", anchor, pos, size, "Hint", text, fontSize, textSize).pill;
}

Button* HomeButton(GameObject* canvas, InGameTitleController* hub, Vec2 pos) {
    Button* home = IconButton(canvas, "onClickHome", "ui/icon_home.svg", {}, 150);
    Anchor(&home->gameObject(), {0, 0}, pos);
    if (hub) home->onClick.Subscribe(hub, &InGameTitleController::onClickHome);
    return home;
}

Button* MuteButton(GameObject* canvas, AudioSource* music, Vec2 pos) {
    Button* mute = IconButton(canvas, "OnClickVolume", "ui/icon_sound_on.svg", {}, 150);
    Anchor(&mute->gameObject(), {1, 0}, pos);
    auto* ac = mute->gameObject().AddComponent<AudioController>();
    // Both icons are loaded with the same arguments, so a change to one load should be made to the
    // other.
    ac->on = Sprite::Load("ui/icon_sound_on.svg", 100, 0, 1.5f);
    ac->off = Sprite::Load("ui/icon_sound_off.svg", 100, 0, 1.5f);
    ac->ButtonImage = mute->gameObject().GetComponent<Image>();
    ac->audioSource = music;
    // Subscribed last, when the controller's four fields are already set, so no press can reach a
    // half-filled controller.
    mute->onClick.Subscribe(ac, &AudioController::OnClickVolume);
    return mute;
}

}  // namespace shell::ui
