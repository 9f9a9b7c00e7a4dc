#include "engine/render/RenderContext.h"

#include <SDL.h>

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {
SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}
}  // namespace

RenderContext::RenderContext(Renderer& renderer, int width, int height, const Camera* camera)
    : m_renderer(renderer),
      m_sdl(renderer.native()),
      m_w(width),
      m_h(height),
      m_targetH(height),
      m_camera(camera) {
    if (camera) {
        Vec3 p = camera->transform().position();
        m_camCenter = {p.x, p.y};
        float size = camera->orthographicSize > 1e-6f ? camera->orthographicSize : 1e-6f;
        m_ppu = static_cast<float>(height) / (2.0f * size);
        float aspect = camera->aspect > 0 ? camera->aspect : static_cast<float>(width) / height;
        m_ppuX = static_cast<float>(width) / (2.0f * size * aspect);
    }
    SDL_SetRenderDrawBlendMode(m_sdl, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(m_sdl, nullptr);
}

void RenderContext::SetOrigin(Vec2 origin, int targetHeight) {
    m_origin = origin;
    m_targetH = targetHeight;
}

Vec2 RenderContext::WorldToPixel(Vec3 w) const {
    if (!m_camera) return {w.x, w.y};
    return {(w.x - m_camCenter.x) * m_ppuX + m_w * 0.5f, (w.y - m_camCenter.y) * m_ppu + m_h * 0.5f};
}

void RenderContext::DrawQuad(Texture* tex, const Vec2 corners[4], const Vec2 uvs[4], Color color) {
    if (color.a <= 0) return;
    SDL_Texture* t = tex ? tex->Native(m_renderer) : nullptr;
    if (tex && !t) return;
    SDL_Color c = ToSdl(color);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = {X(corners[i].x), FlipY(corners[i].y)};
        v[i].color = c;
        v[i].tex_coord = {uvs[i].x, uvs[i].y};
    }
    static const int kIdx[6] = {0, 1, 2, 0, 2, 3};
    if (t) {
        // The software renderer may leave a quad's vertex colour as the texture's colour mod;
        // reset it before every use.
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    }
    SDL_RenderGeometry(m_sdl, t, v, 4, kIdx, 6);
}

void RenderContext::FillRect(Rect r, Color color) {
    if (color.a <= 0) return;
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(m_sdl, c.r, c.g, c.b, c.a);
    SDL_FRect fr{X(r.x), FlipY(r.y + r.height), r.width, r.height};
    SDL_RenderFillRectF(m_sdl, &fr);
}

void RenderContext::DrawTriangles(Texture* tex, const std::vector<Vec2>& points,
                                  const std::vector<Vec2>* uvs, Color color) {
    if (color.a <= 0 || points.size() < 3) return;
    SDL_Texture* t = tex ? tex->Native(m_renderer) : nullptr;
    if (tex && !t) return;
    SDL_Color c = ToSdl(color);
    std::vector<SDL_Vertex> v(points.size() - points.size() % 3);
    for (size_t i = 0; i < v.size(); ++i) {
        v[i].position = {X(points[i].x), FlipY(points[i].y)};
        v[i].color = c;
        v[i].tex_coord = (uvs && i < uvs->size()) ? SDL_FPoint{(*uvs)[i].x, (*uvs)[i].y}
                                                  : SDL_FPoint{0, 0};
    }
    if (t) {
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    }
    SDL_RenderGeometry(m_sdl, t, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

void RenderContext::DrawSegments(const std::vector<Vec2>& pairs, Color color, float widthPx) {
    if (color.a <= 0 || pairs.size() < 2) return;
    SDL_Color c = ToSdl(color);
    const size_t n = pairs.size() / 2;
    if (widthPx <= 1.5f) {
        SDL_SetRenderDrawColor(m_sdl, c.r, c.g, c.b, c.a);
        for (size_t i = 0; i < n; ++i)
            SDL_RenderDrawLineF(m_sdl, X(pairs[2 * i].x), FlipY(pairs[2 * i].y), X(pairs[2 * i + 1].x),
                                FlipY(pairs[2 * i + 1].y));
        return;
    }
    // Thick segments become one batch of quads.
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    v.reserve(n * 4);
    idx.reserve(n * 6);
    const float h = widthPx * 0.5f;
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = pairs[2 * i], b = pairs[2 * i + 1];
        Vec2 d = b - a;
        float len = d.magnitude();
        if (len < 1e-4f) continue;
        Vec2 nrm{-d.y / len * h, d.x / len * h};
        int base = static_cast<int>(v.size());
        for (Vec2 p : {a + nrm, b + nrm, b - nrm, a - nrm})
            v.push_back({{X(p.x), FlipY(p.y)}, c, {0, 0}});
        for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
    }
    if (!v.empty())
        SDL_RenderGeometry(m_sdl, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                           static_cast<int>(idx.size()));
}

void RenderContext::DrawPolyline(const std::vector<Vec2>& pts, const std::vector<Color>& colors,
                                 float widthPx, bool loop) {
    if (pts.size() < 2) return;
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    const float h = std::max(widthPx, 1.0f) * 0.5f;
    const size_t segs = loop ? pts.size() : pts.size() - 1;
    for (size_t i = 0; i < segs; ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        Vec2 d = b - a;
        float len = d.magnitude();
        if (len < 1e-4f) continue;
        Vec2 nrm{-d.y / len * h, d.x / len * h};
        SDL_Color ca = ToSdl(colors[i % colors.size()]);
        SDL_Color cb = ToSdl(colors[(i + 1) % pts.size() % colors.size()]);
        int base = static_cast<int>(v.size());
        v.push_back({{X((a + nrm).x), FlipY((a + nrm).y)}, ca, {0, 0}});
        v.push_back({{X((b + nrm).x), FlipY((b + nrm).y)}, cb, {0, 0}});
        v.push_back({{X((b - nrm).x), FlipY((b - nrm).y)}, cb, {0, 0}});
        v.push_back({{X((a - nrm).x), FlipY((a - nrm).y)}, ca, {0, 0}});
        for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
    }
    if (!v.empty())
        SDL_RenderGeometry(m_sdl, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                           static_cast<int>(idx.size()));
}

Rect RenderContext::clip() const {
    return m_clips.empty() ? Rect{0, 0, static_cast<float>(m_w), static_cast<float>(m_h)}
                           : m_clips.back();
}

void RenderContext::PushClip(Rect r) {
    Rect c = clip();
    float x0 = std::max(c.x, r.x), y0 = std::max(c.y, r.y);
    float x1 = std::min(c.x + c.width, r.x + r.width), y1 = std::min(c.y + c.height, r.y + r.height);
    m_clips.push_back({x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)});
    ApplyClip();
}

void RenderContext::PopClip() {
    if (!m_clips.empty()) m_clips.pop_back();
    ApplyClip();
}

void RenderContext::ApplyClip() {
    if (m_clips.empty()) {
        SDL_RenderSetClipRect(m_sdl, nullptr);
        return;
    }
    Rect c = m_clips.back();
    int x0 = static_cast<int>(std::floor(X(c.x))), x1 = static_cast<int>(std::ceil(X(c.x + c.width)));
    int y0 = static_cast<int>(std::floor(FlipY(c.y + c.height)));
    int y1 = static_cast<int>(std::ceil(FlipY(c.y)));
    // An empty SDL clip rect means "no clipping"; keep a 1-pixel-off-screen rect instead.
    SDL_Rect sr{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (sr.w == 0 || sr.h == 0) sr = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(m_sdl, &sr);
}

}  // namespace engine
