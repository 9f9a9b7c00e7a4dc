#include "characters/CharacterScenes.h"

#include "characters/CamCap.h"
#include "characters/CameraCapture.h"
#include "characters/FramedPhotoView.h"
#include "characters/FramingLayout.h"
#include "characters/GalleryListPanel.h"
#include "characters/PanZoom.h"
#include "characters/PlayerMenuController.h"
#include "characters/PlayerMenuItem.h"
#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/services/CameraDevices.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "shell/UiKit.h"

namespace characters {
namespace {

namespace ui = shell::ui;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

// The face frame is the square of the screen's shorter side (the full width on a phone held
// upright), kFrame canvas units across, in the middle of the creation screen, which is exactly
// what its cut takes, and at the bottom of the camera screen, cut where it is.
constexpr float kFrame = 1080;
constexpr Color kBackdrop = ui::colors::sky;

// A face screen's canvas: the square of the screen's shorter side is kFrame units.
GameObject* FrameCanvas(const std::string& name, int order) {
    GameObject* o = ui::Canvas(name, order);
    auto* c = o->GetComponent<engine::Canvas>();
    c->referenceResolution = {kFrame, kFrame};
    c->fitReferenceInside = true;
    return o;
}

// Moves a face screen's controls into the room its shape leaves round the frame.
FramingLayout* ControlsLayout(GameObject* controls, engine::Text* title, engine::Text* hint,
                              engine::Button* back, std::vector<engine::Button*> buttons) {
    auto* layout = controls->AddComponent<FramingLayout>();
    layout->canvas = controls->GetComponent<engine::RectTransform>();
    layout->title = title->GetComponent<engine::RectTransform>();
    layout->hint = hint->GetComponent<engine::RectTransform>();
    layout->back = back->GetComponent<engine::RectTransform>();
    for (engine::Button* b : buttons) layout->buttons.push_back(b->GetComponent<engine::RectTransform>());
    layout->frame = kFrame;
    return layout;
}

// The main camera draws only the framed photo, over a transparent background: what it leaves
// uncovered is transparent in the face image. Beneath it a second camera paints the backdrop
// the player sees; the main camera does not clear on screen (only for the cut).
engine::Camera* FramingCameras() {
    GameObject* back = engine::NewObject("BackgroundCamera");
    auto* bg = back->AddComponent<engine::Camera>();
    bg->depth = -1;
    bg->backgroundColor = kBackdrop;
    bg->cullingMask = 0;
    GameObject* main = engine::NewObject("Main Camera");
    main->tag = "MainCamera";
    auto* cam = main->AddComponent<engine::Camera>();
    cam->backgroundColor = Color(0, 0, 0, 0);
    cam->clearFlags = engine::Camera::ClearFlags::Nothing;
    return cam;
}

// The face-shaped window: a rect of kFrame x kFrame holding the oval face shape (not drawn
// itself: the photo's view takes its alpha).
engine::RectTransform* FaceFrame(GameObject* canvas) {
    GameObject* frame = ui::Group(canvas, "imageParent", {0, 0}, {kFrame, kFrame});
    auto* shape = frame->AddComponent<engine::Image>();
    shape->sprite = engine::Sprite::Load("ui/face_mask.svg", 100, 0, 2);
    shape->raycastTarget = false;
    shape->SetEnabled(false);
    return frame->GetComponent<engine::RectTransform>();
}

// The photo (or camera picture) in the frame: the raw image holds the texture and the
// placement that gestures change; the view draws it cut to the face shape.
engine::RawImage* PhotoDisplay(GameObject* frame, engine::AspectRatioFitter*& fitter) {
    GameObject* o = ui::Group(frame, "rawImageDisplay", {0, 0}, {kFrame, kFrame});
    auto* raw = o->AddComponent<engine::RawImage>();
    raw->raycastTarget = false;
    raw->SetEnabled(false);
    auto* view = o->AddComponent<FramedPhotoView>();
    view->maskShape = frame->GetComponent<engine::Image>();
    fitter = o->AddComponent<engine::AspectRatioFitter>();
    fitter->aspectMode = engine::AspectRatioFitter::AspectMode::WidthControlsHeight;
    return raw;
}

// A caption under a button, on the button itself, so it comes and goes with it.
void Caption(engine::Button* button, const std::string& text) {
    ui::Label(&button->gameObject(), "Caption", text, 52, {0, -200}, {420, 80}, ui::colors::ink);
}

// ------------------------------------------------------------------ CreateCharacterScene

void BuildCreateCharacterScene() {
    engine::Camera* cam = FramingCameras();
    GameObject* capObj = engine::NewObject("CamCap");
    auto* cap = capObj->AddComponent<CamCap>();

    // First panel: where the photo comes from. Nothing here meets the cut, so it keeps its whole
    // layout on screen like the other menus (laid out by width, a wide screen lost the title).
    GameObject* select = ui::Canvas("SelectCanvas", 10);
    ui::Label(select, "Title", "New character", 96, {0, 700}, {1000, 140}, ui::colors::ink);
    ui::Card(select, "InfoCard", {0, 380}, {960, 300}, ui::colors::cream);
    cap->InfoText = ui::Label(select, "InfoText",
                              "Take a photo of a face or pick one from your pictures. "
                              "Then move it into the oval.",
                              50, {0, 380}, {860, 240}, ui::colors::ink);
    cap->CameraButton =
        ui::IconButton(select, "CameraButton", "ui/icon_camera.svg", {-230, -20}, 300);
    Caption(cap->CameraButton.get(), "Camera");
    cap->GalleryButton =
        ui::IconButton(select, "GalleryButton", "ui/icon_gallery.svg", {230, -20}, 300);
    Caption(cap->GalleryButton.get(), "Pictures");
    cap->HomeButton = ui::TextButton(select, "HomeButton", "Home", {0, -520});
    cap->AutoFrameButton = ui::TextButton(select, "AutoFrameToggle", "Find the face: on", {0, -480},
                                          {640, 130}, ui::ButtonStyle::Secondary, 48);
    cap->AutoFrameLabel = cap->AutoFrameButton->GetComponentInChildren<engine::Text>();
    auto* close = ui::IconButton(select, "CloseButtonClicked", "ui/icon_close.svg", {0, 0}, 150);
    ui::Anchor(&close->gameObject(), {0, 1}, {110, -110});
    cap->SelectCanvas = select->GetComponent<engine::Canvas>();

    // Framing panel: the photo inside the face frame, drawn by the main camera.
    GameObject* adjust = FrameCanvas("AdjustCanvas", 0);
    auto* adjustCanvas = adjust->GetComponent<engine::Canvas>();
    adjustCanvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
    adjustCanvas->worldCamera = cam;
    cap->imageParent = FaceFrame(adjust);
    engine::AspectRatioFitter* fitter = nullptr;
    cap->rawImageDisplay = PhotoDisplay(&cap->imageParent->gameObject(), fitter);
    cap->imageFitter = fitter;
    cap->AdjustCanvas = adjustCanvas;
    auto* pan = capObj->AddComponent<PanZoom>();
    pan->rawImageDisplay = cap->rawImageDisplay;

    // Its controls: a screen overlay, so none of it reaches the face image.
    // Placed for a tall screen; FramingLayout moves them into the room other shapes leave.
    GameObject* controls = FrameCanvas("AdjustControls", 5);
    auto* outline =
        ui::Picture(controls, "FaceOutline", "ui/face_outline.svg", {0, 0}, {kFrame, kFrame});
    outline->preserveAspect = false;
    auto* title = ui::Label(controls, "Title", "Fit the face in the oval", 68, {60, -180},
                            {820, 110}, ui::colors::ink);
    ui::Anchor(&title->gameObject(), {0.5f, 1}, {60, -180});
    auto* hint = ui::Label(
        controls, "Hint",
        "Drag to move, pinch to zoom, twist to turn. Mouse: drag, scroll, Shift+scroll.", 40,
        {0, -300}, {940, 120}, ui::colors::ink);
    ui::Anchor(&hint->gameObject(), {0.5f, 1}, {0, -300});
    auto* back = ui::IconButton(controls, "BackToSelect", "ui/icon_back.svg", {0, 0}, 130);
    ui::Anchor(&back->gameObject(), {0, 1}, {90, -120});
    auto* confirm =
        ui::TextButton(controls, "TakePhoto_Clicked", "Use this face", {0, 0}, {640, 170});
    ui::Anchor(&confirm->gameObject(), {0.5f, 0}, {0, 220});
    FramingLayout* layout = ControlsLayout(controls, title, hint, back, {confirm});
    layout->squeeze = true;
    cap->AdjustControls = controls->GetComponent<engine::Canvas>();

    // The app's own picture list, for desktops without a file chooser (whole on any screen).
    GameObject* gallery = ui::Canvas("GalleryList", 20);
    ui::Fill(gallery, "Veil", ui::colors::veil);
    ui::Card(gallery, "Card", {0, 0}, {1000, 1500}, ui::colors::cream);
    ui::Label(gallery, "Title", "Pick a picture", 80, {0, 640}, {900, 120}, ui::colors::ink);
    GameObject* listView = ui::Group(gallery, "ScrollView", {0, -10}, {900, 1060});
    listView->AddComponent<engine::Image>()->color = Color(1, 1, 1, 0.01f);
    auto* listMask = listView->AddComponent<engine::Mask>();
    listMask->alphaMask = false;
    listMask->showMaskGraphic = false;
    GameObject* listContent = engine::NewObject("ListContent", &listView->transform());
    auto* lrt = listContent->AddComponent<engine::RectTransform>();
    lrt->anchorMin = lrt->anchorMax = {0.5f, 1};
    lrt->pivot = {0.5f, 1};
    lrt->sizeDelta = {900, 0};
    auto* listScroll = listView->AddComponent<engine::ScrollRect>();
    listScroll->content = lrt;
    listScroll->horizontal = false;
    listScroll->vertical = true;
    auto* list = gallery->AddComponent<GalleryListPanel>();
    list->ListContent = listContent;
    list->EmptyText = ui::Label(gallery, "EmptyText", "No pictures found in your Pictures folder.",
                                52, {0, 0}, {860, 300}, ui::colors::ink);
    auto* cancel = ui::TextButton(gallery, "GalleryCancel", "Cancel", {0, -640}, {500, 150},
                                  ui::ButtonStyle::Secondary);
    cancel->onClick.Subscribe(list, &GalleryListPanel::Cancel);
    gallery->SetActive(false);
    cap->GalleryList = list;

    engine::Ref<CamCap> c(cap);
    cap->CameraButton->onClick.Subscribe(*cap, [c] {
        if (c) c->TakePicture(CamCap::kPhotoMaxSize);
    });
    cap->GalleryButton->onClick.Subscribe(*cap, [c] {
        if (c) c->PickImage(CamCap::kPhotoMaxSize);
    });
    cap->HomeButton->onClick.Subscribe(cap, &CamCap::CloseButtonClicked);
    cap->AutoFrameButton->onClick.Subscribe(cap, &CamCap::ToggleAutoFrame);
    close->onClick.Subscribe(cap, &CamCap::CloseButtonClicked);
    back->onClick.Subscribe(cap, &CamCap::BackToSelect);
    confirm->onClick.Subscribe(cap, &CamCap::TakePhoto_Clicked);
}

// ------------------------------------------------------------------------ PlayersScene

void BuildPlayersScene() {
    GameObject* camObj = engine::NewObject("Main Camera");
    camObj->tag = "MainCamera";
    camObj->AddComponent<engine::Camera>()->backgroundColor = kBackdrop;
    GameObject* canvas = ui::Canvas("PlayersCanvas", 0);
    PlayerMenuController* menu = BuildPlayerMenu(canvas, SelectType::AfterAdding, true);
    // The menu is the whole scene here: no veil over anything behind it.
    if (auto* veil = menu->GetComponent<engine::Image>()) veil->color = Color::clear();
}

// ------------------------------------------------------------------ CameraCaptureScene

void BuildCameraCaptureScene() {
    engine::Camera* cam = FramingCameras();
    GameObject* view = FrameCanvas("CameraCanvas", 0);
    auto* viewCanvas = view->GetComponent<engine::Canvas>();
    viewCanvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
    viewCanvas->worldCamera = cam;
    GameObject* capObj = engine::NewObject("CameraCapture");
    auto* cc = capObj->AddComponent<CameraCapture>();
    // The frame sits at the bottom, under the controls; the face is cut where it is.
    cc->imageParent = FaceFrame(view);
    ui::Anchor(&cc->imageParent->gameObject(), {0.5f, 0}, {0, kFrame / 2});
    engine::AspectRatioFitter* fitter = nullptr;
    cc->rawImageDisplay = PhotoDisplay(&cc->imageParent->gameObject(), fitter);
    cc->imageFitter = fitter;

    GameObject* controls = FrameCanvas("CameraControls", 5);
    auto* outline =
        ui::Picture(controls, "FaceOutline", "ui/face_outline.svg", {0, 0}, {kFrame, kFrame});
    outline->preserveAspect = false;
    ui::Anchor(&outline->gameObject(), {0.5f, 0}, {0, kFrame / 2});
    // Placed for a tall screen, above the frame; FramingLayout moves them on other shapes.
    const bool any = !engine::CameraDevices::List().empty();
    auto* title = ui::Label(controls, "Title", any ? "Look into the camera" : "No camera found",
                            68, {60, -180}, {820, 110}, ui::colors::ink);
    ui::Anchor(&title->gameObject(), {0.5f, 1}, {60, -180});
    auto* hint = ui::Label(controls, "Hint",
                           any ? "Start the camera, put the face in the oval and save it."
                               : "Connect a webcam to take a face photo here.",
                           40, {0, -300}, {940, 120}, ui::colors::ink);
    ui::Anchor(&hint->gameObject(), {0.5f, 1}, {0, -300});
    auto* close =
        ui::IconButton(controls, "CloseButtonClicked", "ui/icon_close.svg", {0, 0}, 130);
    ui::Anchor(&close->gameObject(), {0, 1}, {90, -120});
    auto* start = ui::TextButton(controls, "startStopCamera_Clicked", "Start", {0, 0}, {300, 150},
                                 ui::ButtonStyle::Secondary, 54);
    auto* swap = ui::TextButton(controls, "swapCamera_Clicked", "Switch", {0, 0}, {300, 150},
                                ui::ButtonStyle::Secondary, 54);
    auto* save = ui::TextButton(controls, "takePhoto_Clicked", "Save", {0, 0}, {300, 150},
                                ui::ButtonStyle::Primary, 54);
    ui::Anchor(&start->gameObject(), {0.5f, 1}, {-340, -500});
    ui::Anchor(&swap->gameObject(), {0.5f, 1}, {0, -500});
    ui::Anchor(&save->gameObject(), {0.5f, 1}, {340, -500});
    ControlsLayout(controls, title, hint, close, {start, swap, save});
    start->onClick.Subscribe(cc, &CameraCapture::startStopCamera_Clicked);
    swap->onClick.Subscribe(cc, &CameraCapture::swapCamera_Clicked);
    engine::Ref<CameraCapture> self(cc);
    save->onClick.Subscribe(*cc, [self] {
        if (self) self->takePhoto_Clicked();
    });
    close->onClick.Subscribe(*cc, [] { engine::SceneManager::LoadScene("HomeScene"); });
    // With no camera there is nothing to start, switch or save: the message and the way back.
    if (!any)
        for (auto* b : {start, swap, save}) b->gameObject().SetActive(false);
}

// ------------------------------------------------------------------------- tile template

GameObject* BuildTile() {
    GameObject* tile = engine::NewObject(PlayerMenuController::kTileTemplate);
    auto* rt = tile->AddComponent<engine::RectTransform>();
    rt->sizeDelta = {PlayerMenuController::kTileWidth, PlayerMenuController::kTileHeight};
    auto* card = tile->AddComponent<engine::Image>();
    card->sprite = engine::Sprite::Load("ui/panel.svg", 100, 0, 1.5f);
    card->color = ui::colors::cream;
    auto* item = tile->AddComponent<PlayerMenuItem>();

    GameObject* faceObj = ui::Group(tile, "Face", {0, 60}, {330, 330});
    item->FaceImage = faceObj->AddComponent<engine::Image>();
    item->FaceImage->preserveAspect = true;
    item->FaceImage->raycastTarget = false;
    // The default's mark: the star in the corner and a "Default" badge where the
    // set-as-default button is on the other tiles, clear of the face.
    GameObject* mark =
        ui::Group(tile, "SelectedIcon", {0, 0},
                  {PlayerMenuController::kTileWidth, PlayerMenuController::kTileHeight});
    ui::Picture(mark, "Star", "ui/icon_star.svg", {140, 225}, {110, 110});
    ui::Picture(mark, "DefaultBadge", "ui/badge_pill.svg", {0, -190}, {300, 100});
    ui::Label(mark, "DefaultLabel", "Default", 48, {0, -186}, {240, 70}, ui::colors::ink);
    item->SelectedIcon = mark;
    item->CloseButton =
        ui::IconButton(tile, "ClickRemoveButton", "ui/icon_trash.svg", {-140, 225}, 110);
    item->SelectPlayerButton =
        ui::TextButton(tile, "ClickSetPlayerButton", "Set as Default Character", {0, -190},
                       {360, 130}, ui::ButtonStyle::Primary, 34);
    item->SetPlayerButtonText = item->SelectPlayerButton->gameObject()
                                    .transform()
                                    .Find("Label")
                                    ->gameObject()
                                    .GetComponent<engine::Text>();
    item->CloseButton->onClick.Subscribe(item, &PlayerMenuItem::ClickRemoveButton);
    item->SelectPlayerButton->onClick.Subscribe(item, &PlayerMenuItem::ClickSetPlayerButton);
    return tile;
}

}  // namespace

PlayerMenuController* BuildPlayerMenu(GameObject* canvas, SelectType mode, bool shown) {
    GameObject* panel = ui::Fill(canvas, "PlayerMenu", ui::colors::veil);
    auto* menu = panel->AddComponent<PlayerMenuController>();
    menu->SelectedType = mode;
    ui::Card(panel, "Card", {0, 0}, {1020, 1200}, ui::colors::cream);
    menu->TitleText = ui::Label(panel, "TitleText", "", 84, {0, 480}, {900, 120}, ui::colors::ink);
    menu->InfoText = ui::Label(panel, "InfoText", "", 44, {0, 360}, {900, 130}, ui::colors::ink);

    GameObject* view = ui::Group(panel, "ScrollView", {0, -120}, {960, 620});
    auto* viewShape = view->AddComponent<engine::Image>();
    viewShape->color = Color(1, 1, 1, 0.01f);  // takes the drags; the mask clips to the rect
    view->AddComponent<engine::Mask>()->alphaMask = false;
    view->GetComponent<engine::Mask>()->showMaskGraphic = false;
    GameObject* content = engine::NewObject("ScrollContent", &view->transform());
    auto* crt = content->AddComponent<engine::RectTransform>();
    crt->anchorMin = crt->anchorMax = {0, 0.5f};
    crt->pivot = {0, 0.5f};
    crt->sizeDelta = {0, PlayerMenuController::kTileHeight};
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->content = crt;
    menu->ScrollContent = content;

    auto* close = ui::IconButton(panel, "CloseButtonClicked", "ui/icon_close.svg", {440, 540}, 130);
    close->onClick.Subscribe(menu, &PlayerMenuController::CloseButtonClicked);

    menu->audioSource = panel->AddComponent<engine::AudioSource>();
    menu->audioSource->playOnAwake = false;
    menu->SelectSound = engine::AudioClip::Load("characters/select.sfx");
    menu->RemoveSound = engine::AudioClip::Load("characters/remove.sfx");
    panel->SetActive(shown);
    return menu;
}

void RegisterScenes(engine::Engine& engine) {
    engine.RegisterScene(kCreateCharacterScene, BuildCreateCharacterScene);
    engine.RegisterScene(kPlayersScene, BuildPlayersScene);
    engine.RegisterScene(kCameraCaptureScene, BuildCameraCaptureScene);
    engine.RegisterTemplate(PlayerMenuController::kTileTemplate, BuildTile);
}

}  // namespace characters
