#pragma once
// A camera that needs no hardware: it draws a moving pattern (colour bands, a sweeping bar
// and a bouncing disc) one picture per poll, after a short warm-up with no picture, as a real
// camera starts. Deterministic: the n-th picture is always the same.
#include "engine/services/CameraSource.h"

namespace engine {

/// How a synthetic camera presents itself.
struct SyntheticCameraSpec {
    std::string name = "Synthetic camera";
    bool isFrontFacing = false;
    int width = 640;
    int height = 480;
    int rotationAngle = 0;
    bool verticallyMirrored = false;
    /// Polls that give no picture after Start (a real camera's warm-up).
    int warmupPolls = 2;
};

class CameraSourceSynthetic : public CameraSource {
  public:
    explicit CameraSourceSynthetic(SyntheticCameraSpec spec);

    const CameraDeviceInfo& info() const override { return m_info; }
    bool Start() override;
    void Stop() override { m_running = false; }
    bool running() const override { return m_running; }
    bool Poll(Bitmap& out) override;
    int rotationAngle() const override { return m_spec.rotationAngle; }
    bool verticallyMirrored() const override { return m_spec.verticallyMirrored; }

    /// The picture numbered `frame` (0 = the first one delivered).
    static Bitmap Pattern(int width, int height, int frame);

  private:
    SyntheticCameraSpec m_spec;
    CameraDeviceInfo m_info;
    bool m_running = false;
    int m_polls = 0;
    int m_frame = 0;
};

}  // namespace engine
