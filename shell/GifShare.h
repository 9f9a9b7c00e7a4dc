#pragma once
// The one component games call to record a game, turn the recording into a GIF, preview it on
// the game-over panel and hand it to the share sheet. The recorder sits on the same object;
// the preview player, the "generating" message and the share button are set by the scene.
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/services/GifPreviewPlayer.h"
#include "engine/services/GifRecorder.h"
#include "engine/services/ShareSheet.h"

class GifShare : public engine::Component {
  public:
    /// The GIF's file name; every game writes (and replaces) the same file.
    static constexpr const char* FileName = "result-tempcapt.gif";
    /// Folder of the GIF under the persistent data directory.
    static constexpr const char* GeneratedContentFolderName = "gifresult";
    /// When no GIF could be made: the toast, and the text that replaces the "generating"
    /// message (when it is a Text) in the empty preview.
    static constexpr const char* GifFailedMessage =
        "Couldn't make the GIF of this game: the data folder is full or read-only.";
    static constexpr const char* NoGifText = "No GIF this time";

    // Set by the scene.
    /// Plays the generated GIF on the game-over panel.
    engine::Ref<engine::GifPreviewPlayer> _capturePreview;
    /// Shown until the preview plays.
    engine::Ref<engine::GameObject> GeneratingPreviewMsg;
    /// Shown once the GIF is ready (by PreviewCapture).
    engine::Ref<engine::GameObject> ShareButton;

    /// Path of the GIF to share, fixed before the first frame.
    std::string fileNamePath;

    GifShare();

    void Awake() override;
    void Start() override;

    /// Starts the recorder.
    void StartCapture();
    /// Stops the recorder, keeping the recorded frames.
    void StopCapture();
    /// Generates the GIF; when it is ready, plays the preview, hides the message and shows the
    /// share button.
    void PreviewCapture();
    /// After 0.5 s generates the GIF; when it is ready, plays the preview and hides the message.
    void StopAndPreview();
    /// Opens the share sheet with the GIF and the share texts.
    void OnClickShare();

    /// The "gifresult" directory under the persistent data directory, created when missing.
    static std::string GetResultDirectory();
    /// The share subject.
    static std::string ShareSubject();
    /// The share body, ending with the build's store link.
    static std::string ShareBody();
    /// The build's store link.
    static std::string StoreLink();

    /// The recorder found at creation (null when the object has none).
    engine::GifRecorder* recorder() const { return _capture.get(); }

  private:
    engine::Routine StopAndPreviewRoutine();
    /// Asks for the GIF; on success plays it, hides the message and, if asked, shows the button.
    void Generate(bool showShareButton);
    /// No GIF: the preview's message says so and, when `tellPlayer` (something went wrong,
    /// rather than nothing being recorded), a toast tells the player.
    void ShowFailure(bool tellPlayer);

    engine::Ref<engine::GifRecorder> _capture;
};
