// V4L2 is Linux's: the browser build has its own camera (CameraDevices).
#ifndef __EMSCRIPTEN__
#include "engine/services/CameraSourceV4L2.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/Debug.h"

namespace engine {
namespace {

// Repeats a call that a signal interrupted. Other failures come back with errno set, which Poll
// and Fail read.
int Xioctl(int fd, unsigned long request, void* arg) {
    int r;
    do r = ::ioctl(fd, request, arg);
    while (r == -1 && errno == EINTR);
    return r;
}

uint8_t Clamp8(int v) {
    return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

}  // namespace

// Each four bytes Y0 U Y1 V make two pixels that share one U and V. The factors are scaled by 256,
// and adding 128 before the shift rounds. Grey with Y = 235 gives c = 219 * 298 = 65262, and
// (65262 + 128) >> 8 = 255; Y = 16 gives 0.
Bitmap CameraSourceV4L2::YuyvToRgba(const uint8_t* src, int stride, int w, int h) {
    Bitmap out(w, h, Color::black());
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = src + static_cast<size_t>(y) * stride;
        // Pixels are taken in pairs, so with an odd width the last column keeps the black it was
        // created with.
        for (int x = 0; x + 1 < w; x += 2, s += 4) {
            int u = s[1] - 128, v = s[3] - 128;
            for (int k = 0; k < 2; ++k) {
                int c = (s[k * 2] - 16) * 298;
                uint8_t* p = out.At(x + k, y);
                p[0] = Clamp8((c + 409 * v + 128) >> 8);
                p[1] = Clamp8((c - 100 * u - 208 * v + 128) >> 8);
                p[2] = Clamp8((c + 516 * u + 128) >> 8);
                p[3] = 255;
            }
        }
    }
    return out;
}

std::vector<CameraSourceV4L2::Device> CameraSourceV4L2::Enumerate() {
    std::vector<Device> out;
    for (int i = 0; i < 64; ++i) {
        std::string path = "/dev/video" + std::to_string(i);
        int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        // Numbers can have gaps, so a node that does not open is skipped rather than ending the
        // search.
        if (fd < 0) continue;
        v4l2_capability cap{};
        if (Xioctl(fd, VIDIOC_QUERYCAP, &cap) == 0) {
            // One device may own several nodes. device_caps describes this node, while
            // capabilities covers the whole device, so it is used only when the driver gives no
            // device_caps.
            unsigned caps =
                (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
            if ((caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_STREAMING)) {
                std::string name(reinterpret_cast<const char*>(cap.card),
                                 strnlen(reinterpret_cast<const char*>(cap.card), sizeof cap.card));
                // Two webcams of one model share a card name; the path tells them apart.
                out.push_back({path, {name + " (" + path + ")", false}});
            }
        }
        ::close(fd);
    }
    return out;
}

CameraSourceV4L2::CameraSourceV4L2(Device device) : m_device(std::move(device)) {}
CameraSourceV4L2::~CameraSourceV4L2() {
    Stop();
}

// Logs before Stop, whose system calls may overwrite errno. Stop then releases whatever Start had
// acquired so far, so Start can return from any step through here.
bool CameraSourceV4L2::Fail(const std::string& what) {
    Debug::Log("Camera " + m_device.path + ": " + what + ": " + std::strerror(errno));
    Stop();
    return false;
}

bool CameraSourceV4L2::Start() {
    // Releases an earlier session first, so a second Start does not leak its descriptor or
    // mappings.
    Stop();
    // O_NONBLOCK makes VIDIOC_DQBUF fail with EAGAIN when no picture is ready; Poll relies on that
    // to end its loop.
    m_fd = ::open(m_device.path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) return Fail("cannot open");
    v4l2_format fmt{};
    fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    fmt.fmt.pix.width = 1280;
    fmt.fmt.pix.height = 720;
    fmt.fmt.pix.field = V4L2_FIELD_NONE;
    bool ok = false;
    for (unsigned pf : {V4L2_PIX_FMT_MJPEG, V4L2_PIX_FMT_YUYV}) {
        fmt.fmt.pix.pixelformat = pf;
        // A driver may succeed while substituting another pixel format, so the returned one is
        // compared too.
        if (Xioctl(m_fd, VIDIOC_S_FMT, &fmt) == 0 && fmt.fmt.pix.pixelformat == pf) {
            ok = true;
            break;
        }
    }
    if (!ok) return Fail("no MJPEG or YUYV format");
    m_format = fmt.fmt.pix.pixelformat;
    // The driver may also adjust the size, so the values it wrote back are used, not 1280 x 720.
    m_width = static_cast<int>(fmt.fmt.pix.width);
    m_height = static_cast<int>(fmt.fmt.pix.height);
    // YUYV takes two bytes per pixel, so a row of 1280 pixels needs at least 2560 even if the
    // driver reports less.
    m_stride = std::max(static_cast<int>(fmt.fmt.pix.bytesperline), m_width * 2);

    v4l2_requestbuffers req{};
    req.count = 4;
    req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    req.memory = V4L2_MEMORY_MMAP;
    if (Xioctl(m_fd, VIDIOC_REQBUFS, &req) != 0 || req.count < 1) return Fail("no buffers");
    // The driver may grant a different number of buffers than requested; req.count now holds the
    // real one.
    for (unsigned i = 0; i < req.count; ++i) {
        v4l2_buffer buf{};
        buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buf.memory = V4L2_MEMORY_MMAP;
        buf.index = i;
        if (Xioctl(m_fd, VIDIOC_QUERYBUF, &buf) != 0) return Fail("query buffer");
        void* p =
            ::mmap(nullptr, buf.length, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, buf.m.offset);
        if (p == MAP_FAILED) return Fail("map buffer");
        // Recorded before queueing, so that if VIDIOC_QBUF fails, Stop still unmaps this buffer.
        m_buffers.push_back({p, buf.length});
        if (Xioctl(m_fd, VIDIOC_QBUF, &buf) != 0) return Fail("queue buffer");
    }
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (Xioctl(m_fd, VIDIOC_STREAMON, &type) != 0) return Fail("stream on");
    return true;
}

// Streaming ends before the buffers are unmapped and the descriptor closed. A repeated call finds
// m_fd at -1 and no buffers, and does nothing.
void CameraSourceV4L2::Stop() {
    if (m_fd >= 0) {
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        Xioctl(m_fd, VIDIOC_STREAMOFF, &type);
    }
    for (Buffer& b : m_buffers) ::munmap(b.data, b.length);
    m_buffers.clear();
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

bool CameraSourceV4L2::Poll(Bitmap& out) {
    if (m_fd < 0) return false;
    bool got = false;
    // Drain the queue so the picture shown is the newest one.
    for (;;) {
        v4l2_buffer buf{};
        buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buf.memory = V4L2_MEMORY_MMAP;
        if (Xioctl(m_fd, VIDIOC_DQBUF, &buf) != 0) {
            if (errno == EAGAIN) break;
            // Any error but EAGAIN ends the session, so running() turns false. An earlier pass may
            // already have filled `out`, hence the return of `got`.
            Fail("read picture");
            return got;
        }
        if (buf.index < m_buffers.size() && !(buf.flags & V4L2_BUF_FLAG_ERROR)) {
            const auto* data = static_cast<const uint8_t*>(m_buffers[buf.index].data);
            size_t used = std::min<size_t>(buf.bytesused, m_buffers[buf.index].length);
            if (m_format == V4L2_PIX_FMT_YUYV) {
                // YuyvToRgba reads m_height full rows, so a shorter picture is dropped: 1280 x 720
                // at stride 2560 needs 1843200 bytes.
                if (used >= static_cast<size_t>(m_stride) * m_height) {
                    out = YuyvToRgba(data, m_stride, m_width, m_height);
                    got = true;
                }
            } else if (auto b = Bitmap::Decode(data, used, m_device.path)) {
                out = std::move(*b);
                got = true;
            }
        }
        // Skipped pictures are requeued as well; otherwise the driver would run out of buffers to
        // fill.
        if (Xioctl(m_fd, VIDIOC_QBUF, &buf) != 0) {
            Fail("requeue buffer");
            return got;
        }
    }
    return got;
}

}  // namespace engine
#endif  // __EMSCRIPTEN__
