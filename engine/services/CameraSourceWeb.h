#pragma once
// A phone's camera in the browser build: getUserMedia with the front ("user") or back
// ("environment") camera, its newest video frame copied in on each Poll (at most 640 pixels
// wide). The browser asks the user for leave on Start; a refusal or a page without cameras
// leaves the source running but without pictures (and a log line). The pictures stay in the
// page. Only in the WebAssembly build (engine/platform/WebLibrary.js does the browser's part).
#ifdef __EMSCRIPTEN__
#include <vector>

#include "engine/services/CameraSource.h"

namespace engine {

class CameraSourceWeb : public CameraSource {
  public:
    /// The cameras a phone's browser offers (front and back) where it has getUserMedia.
    static std::vector<CameraDeviceInfo> Enumerate();

    explicit CameraSourceWeb(CameraDeviceInfo info);
    ~CameraSourceWeb() override;
    const CameraDeviceInfo& info() const override { return m_info; }
    bool Start() override;
    void Stop() override;
    bool running() const override { return m_handle > 0; }
    bool Poll(Bitmap& out) override;

  private:
    CameraDeviceInfo m_info;
    int m_handle = 0;  // the page's stream, 0 when stopped
};

}  // namespace engine
#endif
