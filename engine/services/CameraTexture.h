#pragma once
// The live camera texture: a Texture whose pixels are the newest picture of one camera.
// Its owner calls Refresh() once per frame. Until the first picture arrives it reports a
// 16 x 16 size, as phone cameras do while they start, so callers wait for a width of at
// least 100 before trusting the shape.
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/services/CameraSource.h"

namespace engine {

class CameraTexture : public Texture {
  public:
    /// A texture for the camera called `deviceName` (see CameraDevices::List); not started.
    explicit CameraTexture(const std::string& deviceName);
    ~CameraTexture() override;

    const std::string& deviceName() const { return m_deviceName; }
    /// Starts the camera; false (with a log line) if it cannot be opened.
    bool Play();
    void Stop();
    bool isPlaying() const;
    /// Takes the camera's newest picture, if any; true when the pixels changed.
    bool Refresh();
    /// Pictures received since Play().
    int frameCount() const { return m_frames; }

    int width() const override;
    int height() const override;
    /// Clockwise degrees that make the picture upright.
    int videoRotationAngle() const;
    /// The picture arrives upside down.
    bool videoVerticallyMirrored() const;

  private:
    std::string m_deviceName;
    std::unique_ptr<CameraSource> m_source;
    int m_frames = 0;
};

}  // namespace engine
