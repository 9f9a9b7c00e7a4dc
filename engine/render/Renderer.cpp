#include "engine/render/Renderer.h"

#include <SDL.h>
#include <sched.h>

#include <algorithm>
#include <cstring>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "engine/Debug.h"
#include "engine/platform/Platform.h"
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Window.h"
#include "engine/render/WorldRenderable.h"

namespace engine {
namespace {
Renderer* g_current = nullptr;
int g_nextId = 1;
std::set<int>& LiveIds() {
    static std::set<int> ids;
    return ids;
}
std::vector<WorldRenderable*>& WorldList() {
    static std::vector<WorldRenderable*> v;
    return v;
}
std::vector<OverlayDrawer*>& OverlayList() {
    static std::vector<OverlayDrawer*> v;
    return v;
}
bool InCurrentEngine(const Component& c) {
    return Engine::Current() && &c.gameObject().engine() == Engine::Current();
}
// Cores this process may run on (a pinned process: one).
int UsableCores() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}
// A frame drawn in bands has at least this many pixels to draw (smaller ones cost less than
// waking the threads or cutting them into stripes).
constexpr float kMinBandedPixels = 200000;
// Rows of a stripe (see DrawBands): at 1080 pixels a row, about 550 KB, what a core's cache
// holds (fewer rows cost more in cutting commands up than they save).
constexpr int kStripeRows = 128;
}  // namespace

// Threads that wait for jobs and run them: Run(n, job) calls job(0) .. job(n - 1), the
// calling thread taking its share, and returns when all have run.
class Renderer::Workers {
  public:
    explicit Workers(int threads) {
        for (int i = 0; i < threads; ++i) m_threads.emplace_back([this] { Loop(); });
    }
    ~Workers() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads) t.join();
    }
    int threads() const { return static_cast<int>(m_threads.size()); }
    void Run(int jobs, const std::function<void(int)>& job) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_job = &job;
            m_jobs = jobs;
            m_next = 0;
            m_left = jobs;
            ++m_round;
        }
        m_wake.notify_all();
        Work();
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [this] { return m_left == 0; });
        m_job = nullptr;
    }

  private:
    void Loop() {
        unsigned long long seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [&] { return m_stop || m_round != seen; });
                if (m_stop) return;
                seen = m_round;
            }
            Work();
        }
    }
    // Takes jobs of the current round until none is left.
    void Work() {
        for (;;) {
            const std::function<void(int)>* job;
            int i;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (!m_job || m_next >= m_jobs) return;
                job = m_job;
                i = m_next++;
            }
            (*job)(i);
            std::lock_guard<std::mutex> lock(m_mutex);
            if (--m_left == 0) m_done.notify_all();
        }
    }
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    const std::function<void(int)>* m_job = nullptr;
    int m_jobs = 0, m_next = 0, m_left = 0;
    unsigned long long m_round = 0;
    bool m_stop = false;
};

std::unique_ptr<Renderer> Renderer::CreateHeadless(int width, int height) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->m_createdWidth = std::max(width, 1);
    r->m_createdHeight = std::max(height, 1);
    r->m_longSide = std::max(r->m_createdWidth, r->m_createdHeight);
    r->ResizeTo(r->m_createdWidth, r->m_createdHeight);
    r->Init();
    return r;
}

std::unique_ptr<Renderer> Renderer::CreateWindowed(const std::string& title, int width,
                                                   int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Debug::Log(std::string("Couldn't open a window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     std::max(width, 1), std::max(height, 1),
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) {
        Debug::Log(std::string("Couldn't open a window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* sdl =
        SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!sdl) sdl = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl) {
        Debug::Log(std::string("Couldn't create a renderer: ") + SDL_GetError());
        SDL_DestroyWindow(w);
        return nullptr;
    }
    std::unique_ptr<Renderer> r(new Renderer());
    r->m_window.reset(new Window(w, *r));
    r->m_sdl = sdl;
    r->m_id = g_nextId++;
    LiveIds().insert(r->m_id);
    r->m_longSide = std::max(width, height);
    r->WindowResized();
    r->Init();
    return r;
}

std::unique_ptr<Renderer> Renderer::CreateSurfaceWindowed(const std::string& title, int width,
                                                          int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Debug::Log(std::string("Couldn't open a window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     std::max(width, 1), std::max(height, 1), SDL_WINDOW_RESIZABLE);
    if (!w) {
        Debug::Log(std::string("Couldn't open a window: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Renderer> r(new Renderer());
    r->m_window.reset(new Window(w, *r));
    r->m_surfaceWindow = true;
    r->m_longSide = std::max(width, height);
    r->WindowResized();
    r->Init();
    return r;
}

void Renderer::Init() {
    m_previous = g_current;
    g_current = this;
    SetDrawThreads(UsableCores());
}

void Renderer::SetDrawThreads(int n) {
    n = std::clamp(n, 1, kMaxDrawThreads);
    if (n == m_drawThreads) return;
    m_drawThreads = n;
    m_workers.reset();  // remade with the new count when next needed
}

bool Renderer::DrawBands(Rect area) {
    if (m_window || !m_surface || !m_surface->pixels || SDL_MUSTLOCK(m_surface) ||
        m_surface->format->format != SDL_PIXELFORMAT_RGBA32 || m_surface->w > 32767 ||
        m_surface->h > 32767)
        return false;
    const int y0 = std::max(0, static_cast<int>(std::floor(area.y)));
    const int y1 = std::min(m_height, static_cast<int>(std::ceil(area.y + area.height)));
    if (y0 >= y1 || area.width * static_cast<float>(y1 - y0) < kMinBandedPixels) return false;
    const int bands = std::clamp(std::min(m_drawThreads, (y1 - y0) / 16), 1, kMaxDrawThreads);
    const size_t first = FirstShown(area);
    for (size_t i = first; i < m_frame.size(); ++i)
        if (!RenderContext::DrawsWithoutSdl(m_frame[i])) return false;
    SDL_RenderFlush(m_sdl);
    std::vector<Rect> bounds(m_frame.size());
    for (size_t k = first; k < m_frame.size(); ++k) bounds[k] = RenderContext::Bounds(m_frame[k]);
    // The bottom layer: when the kept picture of the first commands is theirs, it is copied
    // in and drawing starts after them; otherwise, on a whole frame whose first commands did
    // not change since the last one, their picture is kept for the frames to come.
    const bool whole = area.x <= 0 && area.y <= 0 && area.x + area.width >= m_width &&
                       area.y + area.height >= m_height;
    size_t from = first, layerEnd = first;
    if (m_layer.Holds(m_frame, first, m_width, m_height)) {
        from = first + m_layer.commands.size();
    } else if (whole && m_keptValid && m_kept.size() == m_frame.size()) {
        while (layerEnd < m_frame.size() && m_frame[layerEnd] == m_kept[layerEnd]) ++layerEnd;
        if (layerEnd == m_frame.size()) layerEnd = first;  // nothing after it: nothing to gain
    }
    const bool keep = layerEnd > first;
    if (keep) {
        m_layer.commands.assign(m_frame.begin() + static_cast<ptrdiff_t>(first),
                                m_frame.begin() + static_cast<ptrdiff_t>(layerEnd));
        m_layer.first = first;
        m_layer.width = m_width, m_layer.height = m_height;
        m_layer.pixels.resize(static_cast<size_t>(m_width) * m_height * 4);
    }
    const int ax0 = std::clamp(static_cast<int>(std::floor(area.x)), 0, m_width);
    const int ax1 = std::clamp(static_cast<int>(std::ceil(area.x + area.width)), 0, m_width);
    // Copies the area's part of pass rows [s0, s1) between the screen and the layer.
    auto copyRows = [&](int s0, int s1, bool toLayer) {
        auto* screen = static_cast<uint8_t*>(m_surface->pixels);
        const size_t bytes = static_cast<size_t>(ax1 - ax0) * 4;
        for (int y = m_height - s1; y < m_height - s0; ++y) {
            uint8_t* a = screen + static_cast<size_t>(y) * m_surface->pitch + ax0 * 4;
            uint8_t* b = m_layer.pixels.data() + (static_cast<size_t>(y) * m_width + ax0) * 4;
            if (toLayer)
                std::memcpy(b, a, bytes);
            else
                std::memcpy(a, b, bytes);
        }
    };
    // Rows b0..b1 of the area, a stripe at a time: every command that reaches into the stripe,
    // clipped to it. A stripe's pixels stay in the cache while the frame's layers are put down
    // (a backdrop, a grid's lines, the sprites over them), instead of each layer going through
    // the whole screen in memory in turn.
    auto draw = [&](RenderContext& ctx, int b0, int b1) {
        for (int s0 = b0; s0 < b1; s0 += kStripeRows) {
            const int s1 = std::min(b1, s0 + kStripeRows);
            const Rect stripe{area.x, static_cast<float>(s0), area.width,
                              static_cast<float>(s1 - s0)};
            if (from > first) copyRows(s0, s1, false);
            for (size_t k = from; k < m_frame.size(); ++k) {
                if (keep && k == layerEnd) copyRows(s0, s1, true);
                const Rect& b = bounds[k];
                if (b.x >= stripe.x + stripe.width || b.x + b.width <= stripe.x ||
                    b.y >= stripe.y + stripe.height || b.y + b.height <= stripe.y)
                    continue;  // nothing of it in the stripe
                ctx.Replay(m_frame[k], &stripe);
            }
        }
    };
    auto done = [&] {
        m_layer.valid = keep || (m_layer.valid && from > first);
    };
    if (bands < 2) {
        RenderContext ctx(*this, m_width, m_height, nullptr);
        ctx.DetachFromSdl();
        draw(ctx, y0, y1);
        done();
        return true;
    }
    // Everything the bands read is made here first; they only read textures and write rows
    // of their own.
    RenderContext prep(*this, m_width, m_height, nullptr);
    for (size_t i = first; i < m_frame.size(); ++i) prep.Prepare(m_frame[i]);
    std::vector<std::unique_ptr<RenderContext>> ctxs;
    for (int i = 0; i < bands; ++i) {
        ctxs.push_back(std::make_unique<RenderContext>(*this, m_width, m_height, nullptr));
        ctxs.back()->DetachFromSdl();
    }
    if (!m_workers || m_workers->threads() != m_drawThreads - 1)
        m_workers = std::make_unique<Workers>(m_drawThreads - 1);
    m_workers->Run(bands, [&](int i) {
        draw(*ctxs[static_cast<size_t>(i)], y0 + (y1 - y0) * i / bands,
             y0 + (y1 - y0) * (i + 1) / bands);
    });
    done();
    ++m_framesBanded;
    return true;
}

Renderer* Renderer::Current() {
    return g_current;
}

Renderer::~Renderer() {
    if (g_current == this) g_current = m_previous;
    LiveIds().erase(m_id);
    if (m_screen) SDL_DestroyTexture(m_screen);
    if (m_sdl) SDL_DestroyRenderer(m_sdl);
    if (m_surface) SDL_FreeSurface(m_surface);
    if (m_window) {
        SDL_DestroyWindow(m_window->native());
        m_window.reset();
    }
}

bool Renderer::IsAlive(int id) {
    return id != 0 && LiveIds().count(id) > 0;
}

void Renderer::ResizeTo(int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (!m_window || m_surfaceWindow) {
        if (m_sdl && w == m_width && h == m_height) return;
        // A software renderer is bound to its surface: a new size needs both anew. Textures
        // notice the new id and remake their GPU copies.
        if (m_sdl) SDL_DestroyRenderer(m_sdl);
        if (m_surface) SDL_FreeSurface(m_surface);
        LiveIds().erase(m_id);
        // The pixels are the renderer's own, so that a frame held by a reader (HoldScreen)
        // can be kept aside while the next is drawn into other memory.
        m_spareScreens.clear();
        m_screenPixels = std::make_shared<ScreenBuffer>(static_cast<size_t>(w) * h * 4);
        m_surface = SDL_CreateRGBSurfaceWithFormatFrom(m_screenPixels->pixels.data(), w, h, 32,
                                                       w * 4, SDL_PIXELFORMAT_RGBA32);
        m_sdl = m_surface ? SDL_CreateSoftwareRenderer(m_surface) : nullptr;
        if (!m_sdl) Debug::Log(std::string("Couldn't create a renderer: ") + SDL_GetError());
        m_id = g_nextId++;
        LiveIds().insert(m_id);
    } else {
        if (m_screen && w == m_width && h == m_height) return;
        if (m_screen) SDL_DestroyTexture(m_screen);
        m_screen = SDL_CreateTexture(m_sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    }
    m_width = w;
    m_height = h;
    m_keptValid = false;
    Screen::SetSize(w, h);
}

void Renderer::WindowResized() {
    if (!m_window) return;
    Rect lb = m_window->letterbox();
    ResizeTo(static_cast<int>(lb.width), static_cast<int>(lb.height));
}

float Renderer::sceneAspect() const {
    if (!m_fill) return m_aspect;
    return static_cast<float>(std::max(m_width, 1)) / static_cast<float>(std::max(m_height, 1));
}

void Renderer::SetSceneAspect(float a) {
    if (!(a > 0.05f && a < 20.0f)) {
        Debug::Log("Ignored scene aspect " + std::to_string(a));
        return;
    }
    m_aspect = a;
    m_fill = false;
    if (m_window) {
        m_turnBackDue = false;
        TurnWindow(a > 1);
        WindowResized();
        return;
    }
    if (a >= 1)
        ResizeTo(m_longSide, static_cast<int>(std::lround(m_longSide / a)));
    else
        ResizeTo(static_cast<int>(std::lround(m_longSide * a)), m_longSide);
}

void Renderer::TurnWindow(bool landscape) {
    // In a browser the page is the phone's screen: only the user turns it.
    if (!m_window || m_window->fullscreen() || platform::kWeb) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window->native(), &w, &h);
    // Only a turn the app made is undone; a window the user shaped is theirs.
    if (landscape && !m_turned && w < h) {
        SDL_SetWindowSize(m_window->native(), h, w);
        m_turned = true;
    } else if (!landscape && m_turned) {
        if (w > h) SDL_SetWindowSize(m_window->native(), h, w);
        m_turned = false;
    }
}

void Renderer::SceneUnloading() {
    m_fill = true;
    if (m_window) {
        // Turned back once the next scene is built, unless it asks for landscape again (a
        // title menu and its game): the window does not swing between them.
        m_turnBackDue = m_turned;
        WindowResized();
        if (m_turnBackDue) {
            // The next scene is built for the shape it will be shown in, portrait (unless it
            // asks for landscape again, which sets the size anew): builders lay out by
            // Screen's size.
            int w = 0, h = 0;
            if (SDL_GetRendererOutputSize(m_sdl, &w, &h) == 0 && w > 0 && h > 0)
                Screen::SetSize(std::min(w, h), std::max(w, h));
        }
        return;
    }
    ResizeTo(m_createdWidth, m_createdHeight);
}

void Renderer::Register(WorldRenderable* r) {
    WorldList().push_back(r);
}
void Renderer::Unregister(WorldRenderable* r) {
    std::erase(WorldList(), r);
}
void Renderer::Register(OverlayDrawer* o) {
    OverlayList().push_back(o);
}
void Renderer::Unregister(OverlayDrawer* o) {
    std::erase(OverlayList(), o);
}

void Renderer::DrawCameraPass(Camera& cam, int w, int h) {
    RenderContext ctx(*this, w, h, &cam);
    if (cam.clearFlags == Camera::ClearFlags::SolidColor) ctx.Clear(cam.backgroundColor);
    struct Item {
        int layer;
        int order;
        unsigned long long serial;
        WorldRenderable* r;
    };
    std::vector<Item> items;
    items.reserve(WorldList().size());
    for (WorldRenderable* r : WorldList()) {
        if (!InCurrentEngine(*r) || !r->isActiveAndEnabled()) continue;
        int layer = r->gameObject().layer;
        if (layer >= 0 && layer < 32 && !(cam.cullingMask & (1u << layer))) continue;
        items.push_back(
            {SortingLayers::IndexOf(r->sortingLayerName), r->sortingOrder, r->serial(), r});
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.serial < b.serial;
    });
    for (auto& it : items) it.r->Draw(ctx);

    std::vector<OverlayDrawer*> overlays;
    for (OverlayDrawer* o : OverlayList())
        if (o->overlayActive() && o->overlayCamera() == &cam) overlays.push_back(o);
    std::stable_sort(overlays.begin(), overlays.end(), [](OverlayDrawer* a, OverlayDrawer* b) {
        return a->overlayOrder() < b->overlayOrder();
    });
    for (OverlayDrawer* o : overlays) {
        RenderContext octx(*this, w, h, nullptr);
        o->DrawOverlay(octx);
    }
    SDL_RenderSetClipRect(m_sdl, nullptr);
}

void Renderer::DrawFrame() {
    SDL_SetRenderTarget(m_sdl, m_screen);
    m_frame.clear();
    m_recording = true;
    RecordFrame();
    m_recording = false;
    // Only a frame that starts by clearing the whole screen can be kept or redrawn in part:
    // anything else draws over what the screen held.
    const bool clears = !m_frame.empty() && m_frame[0].kind == DrawCommand::Kind::Clear;
    Rect dirty{};
    bool partial = false;
    if (m_keptValid && clears && m_frame.size() == m_kept.size()) {
        // The union of what the changed commands covered and cover now.
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (size_t i = 0; i < m_frame.size(); ++i) {
            if (m_frame[i] == m_kept[i]) continue;
            for (const DrawCommand* c : {&m_frame[i], &m_kept[i]}) {
                const Rect b = RenderContext::Bounds(*c);
                if (b.width <= 0 || b.height <= 0) continue;
                x0 = std::min(x0, b.x), y0 = std::min(y0, b.y);
                x1 = std::max(x1, b.x + b.width), y1 = std::max(y1, b.y + b.height);
            }
        }
        x0 = std::max(x0, 0.0f), y0 = std::max(y0, 0.0f);
        x1 = std::min(x1, static_cast<float>(m_width));
        y1 = std::min(y1, static_cast<float>(m_height));
        if (x0 >= x1 || y0 >= y1) {
            ++m_framesKept;
            std::swap(m_frame, m_kept);  // equal in what shows; keep the newer pointers
            return;
        }
        dirty = {x0, y0, x1 - x0, y1 - y0};
        // A change over most of the screen is drawn whole: clipping would save little.
        partial = dirty.width * dirty.height < 0.6f * static_cast<float>(m_width) * m_height;
    }
    ++m_framesDrawn;
    // Only the changed area is drawn, or nothing clears first: the rest must be there.
    UnshareScreen(partial || !clears);
    SDL_SetRenderTarget(m_sdl, m_screen);
    RenderContext ctx(*this, m_width, m_height, nullptr);
    if (DrawBands(partial
                      ? dirty
                      : Rect{0, 0, static_cast<float>(m_width), static_cast<float>(m_height)})) {
        // Drawn by the bands.
    } else if (partial) {
        // Every command again, inside the changed area only: the rest of the screen is right.
        for (size_t k = FirstShown(dirty); k < m_frame.size(); ++k) {
            const DrawCommand& c = m_frame[k];
            const Rect b = RenderContext::Bounds(c);
            if (b.x >= dirty.x + dirty.width || b.x + b.width <= dirty.x ||
                b.y >= dirty.y + dirty.height || b.y + b.height <= dirty.y)
                continue;  // nothing of it in the area
            ctx.Replay(c, &dirty);
        }
    } else {
        const Rect all{0, 0, static_cast<float>(m_width), static_cast<float>(m_height)};
        for (size_t k = FirstShown(all); k < m_frame.size(); ++k) ctx.Replay(m_frame[k]);
    }
    SDL_RenderSetClipRect(m_sdl, nullptr);
    std::swap(m_frame, m_kept);
    m_keptValid = true;
}

bool Renderer::Layer::Holds(const std::vector<DrawCommand>& frame, size_t from, int w,
                            int h) const {
    if (!valid || w != width || h != height || from != first ||
        from + commands.size() > frame.size())
        return false;
    for (size_t i = 0; i < commands.size(); ++i)
        if (!(frame[from + i] == commands[i])) return false;
    return true;
}

size_t Renderer::FirstShown(Rect area) const {
    for (size_t i = m_frame.size(); i-- > 1;)
        if (RenderContext::Covers(m_frame[i], area)) return i;
    return 0;
}

void Renderer::RecordFrame() {
    std::vector<Camera*> cams;
    for (Camera* c : Camera::allCameras())
        if (!c->targetTexture) cams.push_back(c);
    if (cams.empty()) RenderContext(*this, m_width, m_height, nullptr).Clear(Color::black());
    for (Camera* c : cams) DrawCameraPass(*c, m_width, m_height);
    m_recording = false;  // passes into render textures draw at once
    for (Camera* c : Camera::allCameras())
        if (c->targetTexture) RenderCamera(*c);
    SDL_SetRenderTarget(m_sdl, m_screen);
    m_recording = true;

    // Canvases without a camera that draws to the screen go over everything.
    std::vector<OverlayDrawer*> overlays;
    for (OverlayDrawer* o : OverlayList()) {
        if (!o->overlayActive()) continue;
        Camera* oc = o->overlayCamera();
        if (!oc || !oc->isActiveAndEnabled()) overlays.push_back(o);
    }
    std::stable_sort(overlays.begin(), overlays.end(), [](OverlayDrawer* a, OverlayDrawer* b) {
        return a->overlayOrder() < b->overlayOrder();
    });
    for (OverlayDrawer* o : overlays) {
        RenderContext ctx(*this, m_width, m_height, nullptr);
        o->DrawOverlay(ctx);
    }
}

void Renderer::Render() {
    if (!m_sdl) return;
    int sleep = Screen::sleepTimeout() == Screen::NeverSleep ? 1 : 2;
    if (m_window && sleep != m_sleepApplied) {
        if (sleep == 1)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
        m_sleepApplied = sleep;
    }
    if (m_turnBackDue) {
        m_turnBackDue = false;
        TurnWindow(false);
        WindowResized();
    }
    DrawFrame();
    if (m_surfaceWindow) {
        PresentSurface();
    } else if (m_window) {
        SDL_SetRenderTarget(m_sdl, nullptr);
        SDL_SetRenderDrawColor(m_sdl, 0, 0, 0, 255);
        SDL_RenderClear(m_sdl);
        Rect lb = m_window->letterbox();
        SDL_Rect dst{static_cast<int>(lb.x), static_cast<int>(lb.y), static_cast<int>(lb.width),
                     static_cast<int>(lb.height)};
        SDL_RenderCopy(m_sdl, m_screen, nullptr, &dst);
        SDL_RenderPresent(m_sdl);
    }
    frameDrawn.Invoke();
}

void Renderer::PresentSurface() {
    SDL_Window* win = m_window->native();
    SDL_Surface* shown = SDL_GetWindowSurface(win);
    if (!shown || !m_surface) return;
    SDL_FillRect(shown, nullptr, SDL_MapRGB(shown->format, 0, 0, 0));
    const Rect lb = m_window->letterbox();
    SDL_Rect dst{static_cast<int>(lb.x), static_cast<int>(lb.y), m_surface->w, m_surface->h};
    // A copy, not a blend: the screen's pixels are what is shown.
    SDL_SetSurfaceBlendMode(m_surface, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(m_surface, nullptr, shown, &dst);
    SDL_UpdateWindowSurface(win);
}

void Renderer::RenderCamera(Camera& camera, RenderTexture* target) {
    if (!m_sdl) return;
    RenderTexture* t = target ? target : camera.targetTexture.get();
    if (!t) return;
    SDL_Texture* native = t->Native(*this);
    if (!native) return;
    SDL_Texture* prev = SDL_GetRenderTarget(m_sdl);
    SDL_SetRenderTarget(m_sdl, native);
    DrawCameraPass(camera, t->width(), t->height());
    SDL_SetRenderTarget(m_sdl, prev);
}

Bitmap Renderer::ReadScreen() {
    Bitmap out(m_width, m_height);
    if (!m_sdl) return out;
    SDL_Texture* prev = SDL_GetRenderTarget(m_sdl);
    SDL_SetRenderTarget(m_sdl, m_screen);
    SDL_RenderReadPixels(m_sdl, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), m_width * 4);
    SDL_SetRenderTarget(m_sdl, prev);
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return out;
}

std::shared_ptr<const void> Renderer::HoldScreen() const {
    if (!ScreenPixels().data || !m_screenPixels ||
        m_surface->pixels != m_screenPixels->pixels.data())
        return nullptr;
    std::shared_ptr<ScreenBuffer> buffer = m_screenPixels;
    buffer->holds.fetch_add(1, std::memory_order_relaxed);
    const void* at = buffer->pixels.data();
    // The hold keeps the buffer alive; letting go publishes the holder's reads to the renderer
    // (which then writes the buffer again).
    return std::shared_ptr<const void>(at, [buffer = std::move(buffer)](const void*) {
        buffer->holds.fetch_sub(1, std::memory_order_release);
    });
}

void Renderer::UnshareScreen(bool keepPicture) {
    // Nobody holds them: drawn in place.
    if (!m_screenPixels || !m_screenPixels->held() || !m_surface) return;
    SDL_RenderFlush(m_sdl);
    std::shared_ptr<ScreenBuffer> next;
    for (auto& spare : m_spareScreens)
        if (!spare->held() && spare->pixels.size() == m_screenPixels->pixels.size()) {
            next = spare;
            break;
        }
    std::erase_if(m_spareScreens, [&](const auto& spare) { return spare == next; });
    if (!next) next = std::make_shared<ScreenBuffer>(m_screenPixels->pixels.size());
    if (keepPicture)
        std::memcpy(next->pixels.data(), m_screenPixels->pixels.data(), next->pixels.size());
    // The held pixels become a spare once their holder lets go; a few at most are kept.
    m_spareScreens.push_back(std::move(m_screenPixels));
    if (m_spareScreens.size() > 3) m_spareScreens.erase(m_spareScreens.begin());
    m_screenPixels = std::move(next);
    m_surface->pixels = m_screenPixels->pixels.data();
}

Renderer::PixelView Renderer::ScreenPixels() const {
    PixelView v;
    if ((m_window && !m_surfaceWindow) || !m_surface || !m_surface->pixels ||
        SDL_MUSTLOCK(m_surface))
        return v;
    if (m_surface->format->format != SDL_PIXELFORMAT_RGBA32) return v;
    v.data = static_cast<const uint8_t*>(m_surface->pixels);
    v.width = m_surface->w;
    v.height = m_surface->h;
    v.pitch = m_surface->pitch;
    return v;
}

bool Renderer::SaveScreenshot(const std::string& pngPath) {
    if (!ReadScreen().SavePng(pngPath)) {
        Debug::Log("Couldn't save screenshot " + pngPath);
        return false;
    }
    return true;
}

}  // namespace engine
