/*
 * Gives cameras an offscreen SDL texture to draw into and copies its pixels back to memory. Native
 * makes the texture on first use and ties it to one renderer by id; Renderer::RenderCamera calls
 * it before each pass. ReadPixels makes nothing itself, so a pass must have come first.
 */
#include "engine/render/RenderTexture.h"

#include <SDL.h>

#include <algorithm>

#include "engine/Debug.h"
#include "engine/render/Renderer.h"

namespace engine {

RenderTexture::RenderTexture(int w, int h) : m_w(std::max(w, 1)), m_h(std::max(h, 1)) {}

std::shared_ptr<RenderTexture> RenderTexture::Create(int w, int h) {
    return std::make_shared<RenderTexture>(w, h);
}

SDL_Texture* RenderTexture::Native(Renderer& r) {
    // Whoever asks may draw into it: what it shows is new.
    Touch();
    // A headless renderer takes a new id when resized; the texture made under the old id is
    // dropped, and its picture with it.
    if (m_native && m_nativeOwner != r.id()) ReleaseNative();
    if (!m_native) {
        m_native = SDL_CreateTexture(r.native(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                     m_w, m_h);
        if (!m_native) {
            Debug::Log(std::string("Couldn't create render texture: ") + SDL_GetError());
            return nullptr;
        }
        m_nativeOwner = r.id();
        SDL_SetTextureBlendMode(m_native, SDL_BLENDMODE_BLEND);
        // A new target's contents are undefined, hence the clear; the caller's target is put back
        // afterwards.
        SDL_Texture* prev = SDL_GetRenderTarget(r.native());
        SDL_SetRenderTarget(r.native(), m_native);
        SDL_SetRenderDrawColor(r.native(), 0, 0, 0, 0);
        SDL_RenderClear(r.native());
        SDL_SetRenderTarget(r.native(), prev);
    }
    return m_native;
}

Bitmap RenderTexture::ReadPixels(Rect rect) {
    Renderer* r = Renderer::Current();
    if (!r || !m_native || m_nativeOwner != r->id()) return {};
    int x0 = std::clamp(static_cast<int>(rect.x), 0, m_w);
    int y0 = std::clamp(static_cast<int>(rect.y), 0, m_h);
    int x1 = std::clamp(static_cast<int>(rect.x + rect.width), 0, m_w);
    // With m_h 100, y 10 and height 20 give y1 = 30, so reading starts at row 70 from the top.
    int y1 = std::clamp(static_cast<int>(rect.y + rect.height), 0, m_h);
    Bitmap out(x1 - x0, y1 - y0);
    if (out.empty()) return out;
    // SDL rows run from the top; rect is measured from the bottom.
    SDL_Rect sr{x0, m_h - y1, x1 - x0, y1 - y0};
    SDL_Texture* prev = SDL_GetRenderTarget(r->native());
    SDL_SetRenderTarget(r->native(), m_native);
    SDL_RenderReadPixels(r->native(), &sr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), out.width * 4);
    SDL_SetRenderTarget(r->native(), prev);
    // Blending onto a transparent target leaves premultiplied colour: make it straight.
    for (size_t i = 0; i < out.rgba.size(); i += 4) {
        uint32_t a = out.rgba[i + 3];
        // Alpha 0 would divide by zero, and 255 changes nothing. Alpha 128 with colour 64 gives
        // (16320 + 64) / 128 = 128.
        if (a == 0 || a == 255) continue;
        for (int c = 0; c < 3; ++c)
            out.rgba[i + c] =
                static_cast<uint8_t>(std::min<uint32_t>(255, (out.rgba[i + c] * 255 + a / 2) / a));
    }
    return out;
}

}  // namespace engine
