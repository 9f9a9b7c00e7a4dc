#pragma once
// A webcam through the kernel's V4L2 interface: memory-mapped streaming of YUYV or MJPEG
// pictures, converted to RGBA. Polling never blocks; a device that goes away mid-stream
// stops with a log line.
#include <vector>

#include "engine/services/CameraSource.h"

namespace engine {

class CameraSourceV4L2 : public CameraSource {
  public:
    /// A capture device found under /dev.
    struct Device {
        std::string path;  // e.g. /dev/video0
        CameraDeviceInfo info;
    };
    /// The video capture devices /dev/video0 .. /dev/video63 that answer as cameras.
    static std::vector<Device> Enumerate();

    /// Converts one YUYV (4:2:2, BT.601 limited range) picture of w x h with `stride` bytes
    /// per row into opaque RGBA.
    static Bitmap YuyvToRgba(const uint8_t* src, int stride, int w, int h);

    explicit CameraSourceV4L2(Device device);
    ~CameraSourceV4L2() override;
    CameraSourceV4L2(const CameraSourceV4L2&) = delete;
    CameraSourceV4L2& operator=(const CameraSourceV4L2&) = delete;

    const CameraDeviceInfo& info() const override { return m_device.info; }
    bool Start() override;
    void Stop() override;
    bool running() const override { return m_fd >= 0; }
    bool Poll(Bitmap& out) override;

  private:
    struct Buffer {
        void* data = nullptr;
        size_t length = 0;
    };
    bool Fail(const std::string& what);

    Device m_device;
    int m_fd = -1;
    std::vector<Buffer> m_buffers;
    unsigned m_format = 0;
    int m_width = 0, m_height = 0, m_stride = 0;
};

}  // namespace engine
