/*
 * Reads a browser camera through JavaScript functions, compiled only for Emscripten. Start obtains
 * a stream handle, Poll copies the newest frame out through it, and Stop gives it back; a handle
 * of 0 means stopped.
 */
#include "engine/services/CameraSourceWeb.h"

#ifdef __EMSCRIPTEN__
#include <cstdlib>
#include <cstring>

#include "engine/Debug.h"

extern "C" {
// engine/platform/WebLibrary.js
int mugloo_js_camera_available();
int mugloo_js_camera_start(int front);
void mugloo_js_camera_stop(int handle);
// A malloc'ed RGBA copy of the newest frame (the caller frees it), or null when none is new.
unsigned char* mugloo_js_camera_frame(int handle, int* width, int* height);
}

namespace engine {

std::vector<CameraDeviceInfo> CameraSourceWeb::Enumerate() {
    if (!mugloo_js_camera_available()) return {};
    // Start passes on only the facing flag; the names serve as labels.
    return {{"Front camera", true}, {"Back camera", false}};
}

CameraSourceWeb::CameraSourceWeb(CameraDeviceInfo info) : m_info(std::move(info)) {}

CameraSourceWeb::~CameraSourceWeb() {
    Stop();
}

bool CameraSourceWeb::Start() {
    // A stream already held is kept, so a second Start does not replace the handle and lose the
    // first.
    if (m_handle) return true;
    m_handle = mugloo_js_camera_start(m_info.isFrontFacing ? 1 : 0);
    if (!m_handle) Debug::Log("Camera " + m_info.name + " cannot be used in this browser");
    return m_handle > 0;
}

void CameraSourceWeb::Stop() {
    if (m_handle) mugloo_js_camera_stop(m_handle);
    m_handle = 0;
}

bool CameraSourceWeb::Poll(Bitmap& out) {
    if (!m_handle) return false;
    int w = 0, h = 0;
    unsigned char* rgba = mugloo_js_camera_frame(m_handle, &w, &h);
    if (!rgba) return false;
    // Bounds the allocation to 4096 * 4096 * 4 = 67108864 bytes. The frame must be freed on this
    // path too.
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) {
        std::free(rgba);
        return false;
    }
    Bitmap b(w, h);
    std::memcpy(b.rgba.data(), rgba, static_cast<size_t>(w) * h * 4);
    std::free(rgba);
    out = std::move(b);
    return true;
}

}  // namespace engine
#endif
