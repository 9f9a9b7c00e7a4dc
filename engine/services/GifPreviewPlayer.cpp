/*
 * Decodes a GIF frame by frame into one reused texture and paces it by real time. Play opens the
 * file and shows a frame at once; Update then calls ShowNext when m_frameEnds passes, at most one
 * frame per call.
 */
#include "engine/services/GifPreviewPlayer.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/Texture.h"

namespace engine {

GifPreviewPlayer::~GifPreviewPlayer() = default;

bool GifPreviewPlayer::Play(const std::string& path) {
    std::string error;
    m_playing = false;
    m_loopsPlayed = 0;
    if (!m_decoder.OpenFile(path, &error)) {
        Debug::Log("Gif preview: cannot play " + path + ": " + error);
        return false;
    }
    m_playing = true;
    m_frameEnds = 0;
    ShowNext();
    return true;
}

void GifPreviewPlayer::ShowNext() {
    const int before = m_decoder.current();
    const GifFrame& f = m_decoder.Next();
    // The opening frame adds no loop, because before is still -1.
    if (before >= 0 && m_decoder.current() == 0) ++m_loopsPlayed;
    Bitmap pixels;
    pixels.width = f.width;
    pixels.height = f.height;
    pixels.rgba = f.rgba;
    if (!m_texture)
        m_texture = Texture::FromBitmap(std::move(pixels), "gif-preview");
    else
        m_texture->SetPixels(std::move(pixels));
    Attach();
    const double seconds = std::max(static_cast<double>(minimumFrameSeconds),
                                    m_decoder.delay(m_decoder.current()) / 100.0);
    // With 0.1 s frames and an end due at 10.00, showing at 10.03 gives 10.10, but showing at
    // 10.25 gives 10.35.
    const double now = Time::realtimeSinceStartup();
    // Keep the clip's pace; after a stall, go on from now rather than racing to catch up.
    m_frameEnds =
        (m_frameEnds > 0 && now - m_frameEnds < seconds) ? m_frameEnds + seconds : now + seconds;
}

void GifPreviewPlayer::Attach() {
    RawImage* target = image ? image.get() : GetComponent<RawImage>();
    // The colour is set only when the texture is assigned, so a tint applied later is kept.
    if (target && target->texture != m_texture) {
        target->texture = m_texture;
        target->color = Color::white();  // the frames as they are, whatever the empty look was
    }
}

void GifPreviewPlayer::Update() {
    if (!m_playing || m_decoder.frameCount() <= 0) return;
    if (Time::realtimeSinceStartup() + 1e-9 >= m_frameEnds) ShowNext();
}

}  // namespace engine
