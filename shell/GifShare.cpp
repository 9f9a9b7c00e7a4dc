/*
 * Turns the frames recorded during a game into a GIF, plays it on the game-over panel and passes
 * it to the share sheet. Generate hands the recorder a callback, and that callback swaps the
 * waiting message for the preview or reports the failure. PreviewCapture and StopAndPreview both
 * end in Generate and differ in the delay and the share button. The file path ties the steps
 * together: Start fixes it, Generate writes to it and OnClickShare reads it.
 */
#include "shell/GifShare.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Files.h"
#include "engine/ui/Text.h"
#include "shell/Toast.h"

#ifndef MUGLOO_STORE_LINK
#define MUGLOO_STORE_LINK "https://play.google.com/store/apps/details?id=com.mugloo.app"
#endif

using engine::Debug;

GifShare::GifShare() {
    ExposeOperation("StartCapture", &GifShare::StartCapture);
    ExposeOperation("StopCapture", &GifShare::StopCapture);
    ExposeOperation("PreviewCapture", &GifShare::PreviewCapture);
    ExposeOperation("StopAndPreview", &GifShare::StopAndPreview);
    ExposeOperation("OnClickShare", &GifShare::OnClickShare);
}

void GifShare::Awake() {
    _capture = GetComponent<engine::GifRecorder>();
}

void GifShare::Start() {
    if (GeneratingPreviewMsg) GeneratingPreviewMsg->SetActive(true);
    if (ShareButton) ShareButton->SetActive(false);
    fileNamePath = GetResultDirectory() + "/" + FileName;
}

std::string GifShare::GetResultDirectory() {
    const std::string dir =
        engine::Application::persistentDataPath() + "/" + GeneratedContentFolderName;
    // A directory that cannot be made is only logged; the caller gets the path either way and no
    // sign of the failure.
    if (!engine::Files::IsDirectory(dir) && !engine::Files::CreateDirectories(dir))
        Debug::Log("Gif - cannot create " + dir);
    return dir;
}

std::string GifShare::StoreLink() {
    return MUGLOO_STORE_LINK;
}

std::string GifShare::ShareSubject() {
    return "Check out " + engine::Application::productName() + " for Android on Google Play Store";
}

std::string GifShare::ShareBody() {
    return "Put yourself into the game with \"" + engine::Application::productName() +
           "\" for Android " + StoreLink();
}

void GifShare::StartCapture() {
    Debug::Log("Gif - startCapture");
    if (_capture) _capture->Record();
}

void GifShare::StopCapture() {
    Debug::Log("Gif - stopCapture");
    if (_capture) _capture->Stop();
}

void GifShare::PreviewCapture() {
    Debug::Log("Gif - PreviewCapture");
    Generate(true);
}

void GifShare::StopAndPreview() {
    StartCoroutine(StopAndPreviewRoutine());
}

engine::Routine GifShare::StopAndPreviewRoutine() {
    // The wait suspends only this routine. Passing false afterwards means that this path leaves
    // the share button as it is.
    co_await engine::WaitForSeconds(0.5);
    Generate(false);
}

void GifShare::Generate(bool showShareButton) {
    if (!_capture) {
        Debug::Log("Gif - no recorder on " + name());
        return;
    }
    // Covers a call that comes before Start, while the path is still empty.
    if (fileNamePath.empty()) fileNamePath = GetResultDirectory() + "/" + FileName;
    // The result may arrive after this component has been destroyed, so the callback holds a Ref
    // and tests it before touching a member.
    engine::Ref<GifShare> self(this);
    _capture->Generate(fileNamePath, [self, showShareButton](const engine::GifRecorderResult& r) {
        Debug::Log("capture results " + r.ToString());
        if (!self) return;
        // Without a GIF (not written, or unreadable) there is nothing to show or share: the
        // button stays hidden and the player is told instead of facing an empty box.
        const bool shown = r.ok && (!self->_capturePreview || self->_capturePreview->Play(r.path));
        // With no preview player set, a written GIF still counts as shown, so sharing does not
        // depend on the preview.
        if (!shown) {
            // A game over before its first recorded frame has nothing to show, and nothing
            // went wrong: the preview says so, without an alarm.
            self->ShowFailure(!r.nothingRecorded);
            return;
        }
        if (self->GeneratingPreviewMsg) self->GeneratingPreviewMsg->SetActive(false);
        if (showShareButton && self->ShareButton) self->ShareButton->SetActive(true);
    });
}

void GifShare::ShowFailure(bool tellPlayer) {
    // The message object stays visible and only its text changes; an object without a Text keeps
    // what it shows.
    if (GeneratingPreviewMsg)
        if (auto* text = GeneratingPreviewMsg->GetComponent<engine::Text>())
            text->text = NoGifText;
    if (tellPlayer) shell::Toast::Show(GifFailedMessage);
}

void GifShare::OnClickShare() {
    engine::ShareRequest request;
    request.filePath = fileNamePath;
    request.subject = ShareSubject();
    request.text = ShareBody();
    // The callback captures nothing of this component, so the answer may come after the scene has
    // changed.
    engine::ShareSheet::Share(request, [](const engine::ShareResult& r) {
        Debug::Log(std::string("Share result: ") + engine::ShareResultName(r.code) +
                   ", selected app: " + r.appName);
    });
}
