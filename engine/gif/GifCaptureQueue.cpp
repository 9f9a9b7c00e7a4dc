/*
 * Moves captured pictures from the calling thread to a worker that scales them and stores them in
 * the ring. A push waits for room and appends a Picture; Run() takes the oldest, scales it with
 * the mutex released, then locks again to store it. One mutex guards the queue, the spare buffers,
 * the flags and the ring, so calls that read frames run Flush() before taking it.
 */
#include "engine/gif/GifCaptureQueue.h"

#include <cstring>

#include "engine/platform/Platform.h"

namespace engine {

GifCaptureQueue::GifCaptureQueue(size_t capacity, int captureWidth)
    : m_ring(capacity, captureWidth) {}

GifCaptureQueue::~GifCaptureQueue() {
    {
        // Set under the mutex, so the worker cannot miss it between testing its wait condition and
        // falling asleep.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    // There is no thread to join if nothing was ever queued. A picture being scaled is still
    // stored before the worker sees m_stop.
    if (m_worker.joinable()) m_worker.join();
}

bool GifCaptureQueue::Push(const uint8_t* rgba, int width, int height, int stride) {
    if (!rgba || width <= 0 || height <= 0) return false;
    if (stride == 0) stride = width * 4;
    // Rows may be padded but not overlap: at width 100, strides 0 (taken as 400) and 416 pass, 399
    // fails.
    if (stride < width * 4) return false;
    if constexpr (!platform::kHasThreads) {
        // No worker where there are no threads (the browser): the picture is scaled now.
        auto frame = std::make_shared<GifFrame>();
        const auto [w, h] = GifFrameRing::CaptureSize(width, height, m_ring.captureWidth());
        GifFrameRing::Scale(rgba, width, height, stride, w, h, *frame);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ring.Store(std::move(frame));
        return true;
    }
    std::vector<uint8_t> buffer = WaitForRoom(true);
    const size_t row = static_cast<size_t>(width) * 4;
    buffer.resize(row * height);
    // Row padding is dropped here, which lets Run() use width * 4 as the stride of a copy.
    for (int y = 0; y < height; ++y)
        std::memcpy(buffer.data() + row * y, rgba + static_cast<size_t>(stride) * y, row);
    Picture p;
    p.rgba = std::move(buffer);
    p.width = width;
    p.height = height;
    Queue(std::move(p));
    return true;
}

bool GifCaptureQueue::Push(std::shared_ptr<const void> hold, const uint8_t* rgba, int width,
                           int height, int stride) {
    if (!hold || !rgba || width <= 0 || height <= 0) return false;
    if (stride == 0) stride = width * 4;
    if (stride < width * 4) return false;
    if constexpr (!platform::kHasThreads) return Push(rgba, width, height, stride);
    WaitForRoom(false);
    Picture p;
    p.hold = std::move(hold);
    // A non-null `data` is how Run() tells held pixels from a copy.
    p.data = rgba;
    p.stride = stride;
    p.width = width;
    p.height = height;
    Queue(std::move(p));
    return true;
}

std::vector<uint8_t> GifCaptureQueue::WaitForRoom(bool spare) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Started under the mutex, so two threads pushing first cannot both create a worker.
    if (!m_worker.joinable()) m_worker = std::thread([this] { Run(); });
    m_space.wait(lock, [this] { return m_waiting.size() < kMaxWaiting; });
    std::vector<uint8_t> buffer;
    if (spare && !m_spare.empty()) {
        buffer = std::move(m_spare.back());
        m_spare.pop_back();
    }
    return buffer;
}

void GifCaptureQueue::Queue(Picture p) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_waiting.push_back(std::move(p));
    }
    m_wake.notify_one();
}

void GifCaptureQueue::Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_waiting.empty(); });
        if (m_stop) return;
        Picture p = std::move(m_waiting.front());
        m_waiting.pop_front();
        // The picture is now in neither the queue nor the ring; without this flag Flush() would
        // return before it is stored.
        m_busy = true;
        m_space.notify_one();
        const int outWidth = m_ring.captureWidth();
        lock.unlock();
        // Scaled outside the lock, so Push() never waits for it; stored inside.
        auto frame = std::make_shared<GifFrame>();
        const auto [w, h] = GifFrameRing::CaptureSize(p.width, p.height, outWidth);
        if (p.data)
            GifFrameRing::Scale(p.data, p.width, p.height, p.stride, w, h, *frame);
        else
            GifFrameRing::Scale(p.rgba.data(), p.width, p.height, p.width * 4, w, h, *frame);
        p.hold.reset();  // the pixels may change from now on
        lock.lock();
        m_ring.Store(std::move(frame));
        // A held picture has no buffer to recycle. At most kMaxWaiting spares are kept, so a fifth
        // is freed.
        if (!p.rgba.empty()) m_spare.push_back(std::move(p.rgba));
        if (m_spare.size() > kMaxWaiting) m_spare.pop_back();
        m_busy = false;
        if (m_waiting.empty()) m_idle.notify_all();
    }
}

void GifCaptureQueue::Flush() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_stop || (m_waiting.empty() && !m_busy); });
}

std::vector<std::shared_ptr<const GifFrame>> GifCaptureQueue::Snapshot() {
    Flush();
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ring.Snapshot();
}

size_t GifCaptureQueue::size() {
    Flush();
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ring.size();
}

void GifCaptureQueue::Clear() {
    Flush();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ring.Clear();
}

void GifCaptureQueue::Configure(size_t capacity, int captureWidth) {
    // Pictures already queued are stored under the old settings before these change.
    Flush();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ring.SetCapacity(capacity);
    m_ring.SetCaptureWidth(captureWidth);
}

// Needs no Flush(), as waiting pictures do not alter the setting.
size_t GifCaptureQueue::capacity() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ring.capacity();
}

int GifCaptureQueue::captureWidth() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ring.captureWidth();
}

}  // namespace engine
