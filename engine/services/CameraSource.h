#pragma once
// One camera as the live camera texture and the take-a-picture call see it: started and
// stopped, polled for its newest picture. Implemented for V4L2 webcams and by a synthetic
// camera that draws a moving pattern (for tests and machines without a webcam).
#include <string>

#include "engine/render/Bitmap.h"

namespace engine {

/// A camera in the platform's list.
struct CameraDeviceInfo {
    std::string name;
    bool isFrontFacing = false;
};

class CameraSource {
  public:
    virtual ~CameraSource() = default;
    virtual const CameraDeviceInfo& info() const = 0;
    /// Starts delivering pictures; false (with a log line) if the camera cannot be used.
    virtual bool Start() = 0;
    virtual void Stop() = 0;
    virtual bool running() const = 0;
    /// Puts the newest picture into `out` if one arrived since the last call; never blocks.
    virtual bool Poll(Bitmap& out) = 0;
    /// Clockwise turn in degrees that makes the picture upright (0, 90, 180 or 270).
    virtual int rotationAngle() const { return 0; }
    /// Whether the picture arrives upside down.
    virtual bool verticallyMirrored() const { return false; }
};

}  // namespace engine
