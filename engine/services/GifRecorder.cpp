#include "engine/services/GifRecorder.h"

#include "engine/services/AdsNetwork.h"

#include "engine/platform/Platform.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Files.h"
#include "engine/Time.h"
#include "engine/gif/GifEncoder.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Writes through a temporary file and a rename, like Files::WriteAtomic, but reports errors
// instead of logging them: it runs on a worker thread, and the log belongs to the main one.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const std::string tmp = path + Files::kTemporarySuffix;
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + tmp + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            error = "cannot write " + tmp + ": " + std::strerror(errno ? errno : EIO);
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<size_t>(w);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        error = "cannot write " + tmp + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace

std::string GifRecorderResult::ToString() const {
    if (!ok) return "failed " + path + ": " + error;
    char buf[160];
    std::snprintf(buf, sizeof buf, " (%zu frames, %dx%d, %zu bytes, %.2f s)", frames, width, height,
                  bytes ? bytes->size() : 0, seconds);
    return "ok " + path + buf;
}

// One Generate(): owned jointly by the recorder and its worker thread, so either may go first.
struct GifRecorder::Job {
    std::thread thread;
    std::atomic<bool> done{false};
    GifRecorderResult result;
    Callback callback;
};

bool GifRecorder::generationFinished() const {
    return m_job && m_job->done;
}

GifRecorder::~GifRecorder() {
    // Wait for an encode still running (at most the clip's encode time, well under a second
    // for a game's clip): a worker left behind would go on writing after its scene, its data
    // folder or the app itself has gone. Its callback is not called.
    if (m_job && m_job->thread.joinable()) m_job->thread.join();
}

void GifRecorder::ApplySettings() {
    m_ring.Configure(static_cast<size_t>(std::max(maxFramesKept, 1)), captureWidth);
}

void GifRecorder::Record() {
    ApplySettings();
    m_ring.Clear();
    m_recording = true;
    m_nextCapture = 0;  // take the next drawn frame
}

void GifRecorder::Stop() {
    m_recording = false;
}

void GifRecorder::OnEnable() {
    ConnectToRenderer();
}

void GifRecorder::ConnectToRenderer() {
    if (m_frameDrawn.connected()) return;
    if (Renderer* r = Renderer::Current())
        m_frameDrawn = r->frameDrawn.Subscribe(*this, [this] { OnFrameDrawn(); });
}

void GifRecorder::OnDisable() {
    m_frameDrawn.Disconnect();
}

void GifRecorder::OnFrameDrawn() {
    if (!m_recording || !isActiveAndEnabled()) return;
    if (const AdsNetwork* ads = AdsNetwork::Find(); ads && ads->showingInterstitial()) return;
    const double now = Time::realtimeSinceStartup();
    if (now + 1e-9 < m_nextCapture) return;
    const double step = 1.0 / std::max(framesPerSecond, 0.01f);
    // Keep to the rate on average, but never catch up with a burst after a long frame.
    m_nextCapture =
        (m_nextCapture > 0 && now - m_nextCapture < step) ? m_nextCapture + step : now + step;
    Renderer* r = Renderer::Current();
    if (!r) return;
    // Headless the frame is read where it was drawn (the encoder looks at colour only);
    // a window's frame is read back from the GPU.
    if (const Renderer::PixelView v = r->ScreenPixels(); v.data) {
        // Held as drawn, not copied: the renderer draws the next frames elsewhere until the
        // worker has scaled this one.
        if (std::shared_ptr<const void> hold = r->HoldScreen()) {
            ApplySettingsIfChanged();
            if (!m_ring.Push(std::move(hold), v.data, v.width, v.height, v.pitch))
                Debug::Log("Gif - frame not captured: " + std::to_string(v.width) + "x" +
                           std::to_string(v.height));
            return;
        }
        CaptureFrame(v.data, v.width, v.height, v.pitch);
        return;
    }
    const Bitmap shot = r->ReadScreen();
    CaptureFrame(shot.rgba.data(), shot.width, shot.height);
}

void GifRecorder::ApplySettingsIfChanged() {
    if (m_ring.capacity() != static_cast<size_t>(std::max(maxFramesKept, 1)) ||
        m_ring.captureWidth() != captureWidth)
        ApplySettings();
}

void GifRecorder::CaptureFrame(const uint8_t* rgba, int width, int height, int stride) {
    if (!m_recording) return;
    ApplySettingsIfChanged();
    if (!m_ring.Push(rgba, width, height, stride))
        Debug::Log("Gif - frame not captured: " + std::to_string(width) + "x" +
                   std::to_string(height));
}

bool GifRecorder::Generate(const std::string& path, Callback done) {
    if (m_job) {
        Debug::Log("Gif - still generating, request ignored: " + path);
        return false;
    }
    auto job = std::make_shared<Job>();
    job->callback = std::move(done);
    job->result.path = path;
    GifEncoderSettings settings;
    settings.framesPerSecond = playbackFramesPerSecond > 0 ? playbackFramesPerSecond : 15.0;
    settings.loop = loop;
    settings.maxBytes = maxBytes;
    // Leave a hardware thread to the frame loop while the clip encodes.
    const int hw = static_cast<int>(std::thread::hardware_concurrency());
    settings.threads = encoderThreads > 0 ? encoderThreads : std::max(1, hw - 1);
    auto frames = m_ring.Snapshot();
    // Where there are no threads (the browser) the clip is encoded here, before the next frame.
    job->thread = platform::StartThread([job, frames = std::move(frames), settings] {
        const auto start = std::chrono::steady_clock::now();
        GifRecorderResult& r = job->result;
        GifEncodeStats stats;
        auto bytes = frames.empty() ? std::nullopt : GifEncoder(settings).Encode(frames, &stats);
        r.leftOut = stats.leftOut;
        r.attempts = stats.attempts;
        r.withinBudget = stats.withinBudget;
        if (!bytes) {
            r.error = frames.empty() ? "no frames recorded" : stats.error;
            r.nothingRecorded = frames.empty();
        } else if (WriteFileAtomically(r.path, *bytes, r.error)) {
            r.ok = true;
            r.frames = stats.frames;
            for (const auto& f : frames)
                if (f && f->valid()) {
                    r.width = f->width;
                    r.height = f->height;
                    break;
                }
            r.bytes = std::make_shared<const std::vector<uint8_t>>(std::move(*bytes));
        }
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        job->done = true;
    });
    m_job = std::move(job);
    return true;
}

void GifRecorder::Update() {
    // A renderer made (or replaced) after this was enabled is picked up here.
    if (m_recording) ConnectToRenderer();
    if (!m_job) return;
    // Headless runs play game time as fast as they can: the GIF is handed over at the first
    // frame after Generate, however long the encode takes, so that a run does not depend on
    // the machine's speed or load.
    if (!m_job->done && Application::isHeadless() && m_job->thread.joinable()) m_job->thread.join();
    if (!m_job->done) return;
    std::shared_ptr<Job> job = std::move(m_job);
    if (job->thread.joinable()) job->thread.join();
    const GifRecorderResult& r = job->result;
    if (r.ok) platform::FilesChanged();
    if (r.leftOut > 0)
        Debug::Log("Gif - left out " + std::to_string(r.leftOut) + " frames of another size");
    if (!r.ok) Debug::Log("Gif - generation failed: " + r.error);
    if (r.ok && r.attempts > 1)
        Debug::Log("Gif - squeezed to " + std::to_string(r.bytes->size()) + " bytes in " +
                   std::to_string(r.attempts) + " encodes" +
                   (r.withinBudget ? "" : ", still over the limit"));
    if (job->callback) job->callback(r);
    generated.Invoke(r);
}

void GifRecorder::OnDestroy() {
    m_recording = false;
    m_frameDrawn.Disconnect();
}

}  // namespace engine
