#pragma once
// The take-a-picture call: hands back the path of a new photo file, or none.
//
// The photo comes from an answer queued by the automation runner or a test (PickerAnswers),
// else from the first camera in CameraDevices (its next picture, scaled to the requested
// size and saved as a PNG under the persistent data directory). Without a camera the answer
// is none, with the log line "No camera available". Answers arrive on a later frame, on the
// main thread, like the gallery's; the picker lives on a persistent object "CameraPicker".
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/services/CameraSource.h"
#include "engine/services/GalleryPicker.h"

namespace engine {

class CameraPicker : public Component {
  public:
    using Callback = GalleryPicker::Callback;

    CameraPicker() = default;
    CameraPicker(const CameraPicker&) = delete;
    ~CameraPicker() override;

    /// The current engine's picker, made on first use.
    static CameraPicker& Get();

    /// Asks for a photo whose longer side is at most `maxSize` pixels (<= 0: no limit).
    /// `done` runs on a later frame. A request while one is open is answered with none.
    PickerPermission TakePicture(Callback done, int maxSize);
    bool busy() const { return static_cast<bool>(m_waiting); }
    /// Whether the latest request was answered with none because no camera could be started
    /// (rather than cancelled or timed out), so the caller can tell the player.
    bool lastFoundNoCamera() const { return m_noCamera; }

    /// Frames to wait for a camera's first picture before giving up.
    int timeoutFrames = 180;

    void Update() override;
    void OnDestroy() override;

  private:
    void Finish(std::optional<std::string> path);

    struct Ready {
        Callback done;
        std::optional<std::string> path;
    };
    std::vector<Ready> m_ready;
    Callback m_waiting;
    std::unique_ptr<CameraSource> m_source;
    int m_maxSize = 0;
    int m_waited = 0;
    bool m_noCamera = false;
};

}  // namespace engine
