/*
 * Feeds a texture from a camera source that is opened by name on the first Play. Refresh polls it
 * and replaces the pixels only when a non-empty picture came.
 */
#include "engine/services/CameraTexture.h"

#include "engine/services/CameraDevices.h"

namespace engine {

CameraTexture::CameraTexture(const std::string& deviceName)
    : Texture(Bitmap(), "camera:" + deviceName), m_deviceName(deviceName) {}

CameraTexture::~CameraTexture() {
    Stop();
}

bool CameraTexture::Play() {
    // The source outlives Stop, so a later Play restarts it; a failed open is tried again.
    if (!m_source) m_source = CameraDevices::Open(m_deviceName);
    if (!m_source) return false;
    // Brings back the 16 x 16 size until a picture of this run arrives, even if older pixels
    // remain.
    m_frames = 0;
    return m_source->running() || m_source->Start();
}

void CameraTexture::Stop() {
    if (m_source) m_source->Stop();
}

bool CameraTexture::isPlaying() const {
    return m_source && m_source->running();
}

bool CameraTexture::Refresh() {
    if (!isPlaying()) return false;
    Bitmap b;
    if (!m_source->Poll(b) || b.empty()) return false;
    SetPixels(std::move(b));
    ++m_frames;
    return true;
}

int CameraTexture::width() const {
    return m_frames > 0 ? Texture::width() : 16;
}
int CameraTexture::height() const {
    return m_frames > 0 ? Texture::height() : 16;
}
int CameraTexture::videoRotationAngle() const {
    return m_source ? m_source->rotationAngle() : 0;
}
bool CameraTexture::videoVerticallyMirrored() const {
    return m_source && m_source->verticallyMirrored();
}

}  // namespace engine
