#pragma once
// Records the game screen as the frames of an animated GIF.
//
// A component, set up by its scene: capture rate, capture width, the limit of frames kept,
// playback rate and looping. Record() starts taking a frame of the screen every
// 1 / framesPerSecond seconds (real time) after the renderer has drawn it; only the most
// recent maxFramesKept frames are kept, so memory is bounded by that limit however long the
// game runs. Headless a frame is taken without a copy: the screen's pixels are held
// (Renderer::HoldScreen) until a worker has scaled them. Stop() stops taking frames and keeps
// them. Generate() encodes the kept frames on worker threads (the frame loop never waits for
// it), writes the file atomically and then,
// during a later frame, calls back on the main thread with the result. A recorder destroyed
// while it encodes waits for the encode to end and makes no callback.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/gif/GifCaptureQueue.h"

namespace engine {

/// The outcome of one Generate().
struct GifRecorderResult {
    /// True when the file was written.
    bool ok = false;
    /// The file that was asked for.
    std::string path;
    /// The GIF's bytes (null on failure).
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    /// Size of the GIF in pixels and its frame count.
    int width = 0;
    int height = 0;
    size_t frames = 0;
    /// Frames left out (missing or of another size than the first).
    size_t leftOut = 0;
    /// Encodes it took to fit `maxBytes` (1 when the first fitted), and whether it fits.
    int attempts = 0;
    bool withinBudget = true;
    /// Wall time the encode and write took, in seconds.
    double seconds = 0;
    /// Why it failed; empty on success.
    std::string error;
    /// Nothing had been recorded, so nothing was written (not ok, and not a fault).
    bool nothingRecorded = false;
    /// One line for the log: "ok <path> (<frames> frames, <w>x<h>, <bytes> bytes, <s> s)" or
    /// "failed <path>: <error>".
    std::string ToString() const;
};

class GifRecorder : public Component {
  public:
    /// Receives the result on the main thread.
    using Callback = std::function<void(const GifRecorderResult&)>;

    // Scene settings.
    /// Frames taken per second of real time while recording (> 0).
    float framesPerSecond = 15;
    /// Width in pixels frames are scaled down to (aspect kept); 0 keeps the screen's width.
    int captureWidth = 270;
    /// The most frames kept; older frames are dropped (at 15 fps, 150 is the last 10 s).
    int maxFramesKept = 150;
    /// Playback rate of the GIF in frames per second (> 0).
    float playbackFramesPerSecond = 15;
    /// The GIF loops forever (true) or plays once.
    bool loop = true;
    /// Encoder threads; 0 = one per hardware thread but one, which stays with the frame loop.
    int encoderThreads = 0;
    /// Largest GIF in bytes (0: no limit). A busier clip is squeezed to fit, so it can be sent
    /// through messengers that refuse big files; 5 MB passes the common ones.
    size_t maxBytes = 5 * 1000 * 1000;

    GifRecorder() = default;
    GifRecorder(const GifRecorder&) = delete;
    ~GifRecorder() override;

    /// Drops any kept frames and starts taking frames of the screen. No frame is taken while a
    /// full-screen advert covers it: on a phone the advert is the ad network's own view above
    /// the game, never part of the game's recording.
    void Record();
    /// Stops taking frames; the kept frames stay for Generate().
    void Stop();
    bool isRecording() const { return m_recording; }
    /// Encodes the frames kept now into a GIF at `path` on worker threads; `done` runs on the
    /// main thread during a later frame, also on failure (no frames, unwritable path). Headless
    /// (Application::isHeadless) that frame is the next one, which waits for the encode. False
    /// (and `done` never runs) while an earlier Generate() is still running.
    bool Generate(const std::string& path, Callback done);
    bool isGenerating() const { return m_job != nullptr; }
    /// While generating: whether the GIF is made and waits to be handed over (its callback
    /// runs) at the next Update. Waiting for it before the next frame makes that frame not
    /// depend on the machine's speed (tests, benches).
    bool generationFinished() const;
    /// Frames kept now.
    size_t frameCount() { return m_ring.size(); }
    /// The kept frames, oldest first.
    std::vector<std::shared_ptr<const GifFrame>> Frames() { return m_ring.Snapshot(); }
    /// Adds one picture while recording (the screen capture calls this; tests may too). The
    /// picture is copied at once and scaled and kept on a worker thread.
    void CaptureFrame(const uint8_t* rgba, int width, int height, int stride = 0);
    /// Raised on the main thread after each finished Generate(), after its callback.
    Event<const GifRecorderResult&> generated;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

  private:
    struct Job;
    void OnFrameDrawn();
    void ConnectToRenderer();
    void ApplySettings();
    void ApplySettingsIfChanged();

    GifCaptureQueue m_ring{150, 270};
    bool m_recording = false;
    double m_nextCapture = 0;
    ScopedConnection m_frameDrawn;
    std::shared_ptr<Job> m_job;
};

}  // namespace engine
