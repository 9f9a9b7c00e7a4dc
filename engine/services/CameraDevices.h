#pragma once
// The platform's list of cameras. With synthetic cameras registered (tests, demos) the list
// holds exactly those; otherwise it holds the V4L2 webcams found under /dev (none on a
// machine without one).
#include <memory>
#include <vector>

#include "engine/services/CameraSource.h"
#include "engine/services/CameraSourceSynthetic.h"

namespace engine {

class CameraDevices {
  public:
    /// The cameras, in the platform's order.
    static std::vector<CameraDeviceInfo> List();
    /// A source for the camera called `name`, or null (with a log line) if there is none.
    static std::unique_ptr<CameraSource> Open(const std::string& name);

    /// Adds a synthetic camera to the list (which then holds only synthetic ones).
    static void AddSynthetic(SyntheticCameraSpec spec);
    /// Removes the synthetic cameras, so real ones are listed again.
    static void ClearSynthetic();
};

}  // namespace engine
