#pragma once
// Screen frames on their way into a GifFrameRing, off the frame loop: Push() only copies the
// picture (a memcpy of its rows) and queues it, or, given a hold that keeps the pixels as they
// are, queues them without a copy; a worker thread scales the picture to the capture width,
// lets go of the hold and stores it. Everything that reads the ring waits for the queue to
// empty first, so callers see the same frames as if each Push() had stored its frame at once.
// Thread-safe.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/gif/GifFrameRing.h"

namespace engine {

class GifCaptureQueue {
  public:
    /// At most this many frames wait; a Push() beyond it waits for the worker, so no frame is
    /// lost and memory stays bounded.
    static constexpr size_t kMaxWaiting = 4;

    GifCaptureQueue(size_t capacity, int captureWidth);
    /// Stops the worker; frames still waiting are dropped.
    ~GifCaptureQueue();
    GifCaptureQueue(const GifCaptureQueue&) = delete;
    GifCaptureQueue& operator=(const GifCaptureQueue&) = delete;

    /// Copies an RGBA picture (`stride` bytes a row; 0 = width * 4) and queues it. False for a
    /// bad picture (no pixels, null data).
    bool Push(const uint8_t* rgba, int width, int height, int stride = 0);
    /// Queues an RGBA picture without copying it: its pixels must stay as they are while
    /// `hold` lives (Renderer::HoldScreen); the hold is let go once the picture is scaled (or
    /// dropped). False for a bad picture or a null hold, which is let go at once.
    bool Push(std::shared_ptr<const void> hold, const uint8_t* rgba, int width, int height,
              int stride = 0);
    /// Waits until every queued frame is in the ring.
    void Flush();

    /// The ring's operations (see GifFrameRing), each after a Flush().
    std::vector<std::shared_ptr<const GifFrame>> Snapshot();
    size_t size();
    void Clear();
    /// The ring's limit and capture width.
    void Configure(size_t capacity, int captureWidth);
    size_t capacity();
    int captureWidth();

  private:
    struct Picture {
        std::vector<uint8_t> rgba;         // a copy, or
        std::shared_ptr<const void> hold;  // ... held pixels at `data`, `stride` bytes a row
        const uint8_t* data = nullptr;
        int stride = 0;
        int width = 0, height = 0;
    };
    // Waits for room in the queue (starting the worker); with `spare`, a spare copy buffer
    // when there is one.
    std::vector<uint8_t> WaitForRoom(bool spare);
    void Queue(Picture p);
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_wake;   // work queued, or stop
    std::condition_variable m_idle;   // the queue emptied
    std::condition_variable m_space;  // a waiting frame was taken
    std::deque<Picture> m_waiting;
    std::vector<std::vector<uint8_t>> m_spare;  // buffers to reuse
    bool m_busy = false;  // the worker holds a picture
    bool m_stop = false;
    GifFrameRing m_ring;  // guarded by m_mutex
    std::thread m_worker;
};

}  // namespace engine
