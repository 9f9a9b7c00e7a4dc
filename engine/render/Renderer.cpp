#include "engine/render/Renderer.h"

#include <SDL.h>
#include <pixman.h>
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
// A change over at least this share of the screen is drawn whole when that lets the bottom
// layer's picture be kept.
constexpr float kWholeShare = 0.6f;
// Covers of at least this share of the screen are kept out of a changed area taken as the box
// around many changes (see DrawFrame).
constexpr float kStayCoverShare = 1.0f / 64;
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

bool Renderer::DrawBands(Rect area, const BottomLayer& plan) {
    if (m_window || !m_surface || !m_surface->pixels || SDL_MUSTLOCK(m_surface) ||
        m_surface->format->format != SDL_PIXELFORMAT_RGBA32 || m_surface->w > 32767 ||
        m_surface->h > 32767)
        return false;
    const int y0 = std::max(0, static_cast<int>(std::floor(area.y)));
    const int y1 = std::min(m_height, static_cast<int>(std::ceil(area.y + area.height)));
    if (y0 >= y1 || area.width * static_cast<float>(y1 - y0) < kMinBandedPixels) return false;
    const int bands = std::clamp(std::min(m_drawThreads, (y1 - y0) / 16), 1, kMaxDrawThreads);
    // Commands before the first shown one have no parts; those the kept layer holds are
    // copied in.
    const size_t first = plan.first;
    const size_t from = plan.holds ? first + m_layer.commands.size() : first;
    for (size_t i = from; i < m_frame.size(); ++i)
        if (m_partsOf[i].second && !RenderContext::DrawsWithoutSdl(m_frame[i])) return false;
    SDL_RenderFlush(m_sdl);
    const bool keep = !plan.holds && plan.end > first;
    if (keep) {
        m_layer.commands.assign(m_frame.begin() + static_cast<ptrdiff_t>(first),
                                m_frame.begin() + static_cast<ptrdiff_t>(plan.end));
        m_layer.first = first;
        m_layer.width = m_width, m_layer.height = m_height;
        m_layer.pixels.resize(static_cast<size_t>(m_width) * m_height * 4);
    }
    // Copies pass rows [s0, s1) of the area to draw (m_dirty) between the screen and the
    // layer.
    auto copyRows = [&](int s0, int s1, bool toLayer) {
        auto* screen = static_cast<uint8_t*>(m_surface->pixels);
        for (const Rect& d : m_dirty) {
            const int dx0 = std::clamp(static_cast<int>(d.x), 0, m_width);
            const int dx1 = std::clamp(static_cast<int>(d.x + d.width), 0, m_width);
            const int r0 = std::max(s0, static_cast<int>(d.y));
            const int r1 = std::min(s1, static_cast<int>(d.y + d.height));
            if (dx0 >= dx1 || r0 >= r1) continue;
            const size_t bytes = static_cast<size_t>(dx1 - dx0) * 4;
            for (int y = m_height - r1; y < m_height - r0; ++y) {
                uint8_t* a = screen + static_cast<size_t>(y) * m_surface->pitch + dx0 * 4;
                uint8_t* b = m_layer.pixels.data() + (static_cast<size_t>(y) * m_width + dx0) * 4;
                if (toLayer)
                    std::memcpy(b, a, bytes);
                else
                    std::memcpy(a, b, bytes);
            }
        }
    };
    // Rows b0..b1 of the area, a stripe at a time: each command's parts (see DrawFrame) cut
    // to the stripe. A stripe's pixels stay in the cache while the frame's layers are put
    // down (a backdrop, a grid's lines, the sprites over them), instead of each layer going
    // through the whole screen in memory in turn.
    auto draw = [&](RenderContext& ctx, int b0, int b1) {
        for (int s0 = b0; s0 < b1; s0 += kStripeRows) {
            const int s1 = std::min(b1, s0 + kStripeRows);
            const float f0 = static_cast<float>(s0), f1 = static_cast<float>(s1);
            if (plan.holds) copyRows(s0, s1, false);
            for (size_t j = from; j < m_frame.size(); ++j) {
                if (keep && j == plan.end) copyRows(s0, s1, true);
                for (size_t k = 0; k < m_partsOf[j].second; ++k) {
                    Rect p = m_parts[m_partsOf[j].first + k];
                    const float top = std::min(p.y + p.height, f1);
                    p.y = std::max(p.y, f0);
                    p.height = top - p.y;
                    if (p.height > 0) ctx.Replay(m_frame[j], &p);
                }
            }
        }
    };
    auto done = [&] { m_layer.valid = keep || (m_layer.valid && plan.holds); };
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
    for (size_t i = from; i < m_frame.size(); ++i)
        if (m_partsOf[i].second) prep.Prepare(m_frame[i]);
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

namespace {
// Commands whose drawing costs by what they hold more than by the pixels they reach (every
// segment or triangle is set up again for each part it is drawn in): drawn in one part.
bool CostsPerCall(const DrawCommand& c) {
    return c.kind == DrawCommand::Kind::Segments || c.kind == DrawCommand::Kind::Triangles ||
           c.kind == DrawCommand::Kind::Polyline;
}
// Covers smaller than this are not worth the bookkeeping; nor more rectangles of covers.
constexpr float kMinCoverPixels = RenderContext::kMinCoverArea;
constexpr int kMaxCoverRects = 64;
// A set of pixels as pixman keeps it: y-x banded rectangles, here in pass pixels from the
// bottom left (pixman's y grows the other way; only set operations are used, so that does
// not matter).
struct Region {
    Region() { pixman_region32_init(&r); }
    ~Region() { pixman_region32_fini(&r); }
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;
    static pixman_box32_t Box(Rect b) {
        return {static_cast<int32_t>(std::floor(b.x)), static_cast<int32_t>(std::floor(b.y)),
                static_cast<int32_t>(std::ceil(b.x + b.width)),
                static_cast<int32_t>(std::ceil(b.y + b.height))};
    }
    void Add(Rect b) {
        const pixman_box32_t x = Box(b);
        if (x.x1 >= x.x2 || x.y1 >= x.y2) return;
        pixman_region32_union_rect(&r, &r, x.x1, x.y1, static_cast<uint32_t>(x.x2 - x.x1),
                                   static_cast<uint32_t>(x.y2 - x.y1));
    }
    // Adds (within `screen`) the rectangle b less the pixels of `less`.
    void AddLess(Rect b, const Region& less, pixman_box32_t screen) {
        pixman_box32_t x = Box(b);
        x.x1 = std::max(x.x1, screen.x1), x.y1 = std::max(x.y1, screen.y1);
        x.x2 = std::min(x.x2, screen.x2), x.y2 = std::min(x.y2, screen.y2);
        if (x.x1 >= x.x2 || x.y1 >= x.y2) return;
        Region part;
        pixman_region32_init_rect(&part.r, x.x1, x.y1, static_cast<uint32_t>(x.x2 - x.x1),
                                  static_cast<uint32_t>(x.y2 - x.y1));
        pixman_region32_subtract(&part.r, &part.r, const_cast<pixman_region32_t*>(&less.r));
        pixman_region32_union(&r, &r, &part.r);
    }
    // Adds a cover unless it is small or would split the region into too many pieces.
    // (One holding all the rest, as a full-screen backdrop, is always added: it leaves one.)
    void AddCover(Rect b) {
        if (b.width * b.height < kMinCoverPixels) return;
        if (pixman_region32_n_rects(&r) >= kMaxCoverRects) {
            const pixman_box32_t x = Box(b), e = Extents();
            if (x.x1 <= e.x1 && x.y1 <= e.y1 && x.x2 >= e.x2 && x.y2 >= e.y2) SetBox(x);
            return;
        }
        Add(b);
    }
    bool empty() const { return !pixman_region32_not_empty(const_cast<pixman_region32_t*>(&r)); }
    const pixman_box32_t* Boxes(int& n) const {
        return pixman_region32_rectangles(const_cast<pixman_region32_t*>(&r), &n);
    }
    pixman_box32_t Extents() const { return *pixman_region32_extents(const_cast<pixman_region32_t*>(&r)); }
    void SetBox(pixman_box32_t b) {
        pixman_region32_fini(&r);
        pixman_region32_init_rect(&r, b.x1, b.y1, static_cast<uint32_t>(b.x2 - b.x1),
                                  static_cast<uint32_t>(b.y2 - b.y1));
    }
    pixman_region32_t r;
};
// Rectangles beyond which the area to draw, or a command's part of it, is drawn as one
// rectangle around it instead (fewer, bigger clips).
constexpr int kMaxDirtyRects = 16, kMaxCommandRects = 48;
}  // namespace

void Renderer::DrawFrame() {
    SDL_SetRenderTarget(m_sdl, m_screen);
    m_frame.clear();
    m_recording = true;
    RecordFrame();
    m_recording = false;
    // What each command covers, where the frame is drawn into the surface by RenderContext's
    // own code (elsewhere what covers what is SDL's business).
    const bool culls = m_culling && m_surface && (!m_window || m_surfaceWindow) && m_surface->pixels &&
                       !SDL_MUSTLOCK(m_surface) &&
                       m_surface->format->format == SDL_PIXELFORMAT_RGBA32;
    // (An unchanged command covers what it covered: a still frame finds nothing anew. A
    // texture whose pixels are new this frame is not looked at until they stay: finding its
    // opaque texels each frame would cost more than they hide.)
    const bool same = m_keptValid && m_frame.size() == m_kept.size();
    m_keptVersions.clear();
    for (const DrawCommand& c : m_kept)
        if (c.texVersion) m_keptVersions.push_back(c.texVersion);
    std::sort(m_keptVersions.begin(), m_keptVersions.end());
    for (size_t i = 0; i < m_frame.size(); ++i) {
        DrawCommand& c = m_frame[i];
        if (same && m_kept[i].coverFound && c == m_kept[i]) {
            c.covers = m_kept[i].covers;
            c.cover = m_kept[i].cover;
            c.coverFound = true;
        } else {
            c.coverFound = !c.texVersion || std::binary_search(m_keptVersions.begin(),
                                                               m_keptVersions.end(), c.texVersion);
            c.covers = culls && c.coverFound && RenderContext::Cover(c, c.cover);
        }
    }
    // Only a frame that starts by clearing the whole screen can be kept or redrawn in part:
    // anything else draws over what the screen held.
    const bool clears = !m_frame.empty() && m_frame[0].kind == DrawCommand::Kind::Clear;
    const pixman_box32_t screen{0, 0, m_width, m_height};
    Region dirty;
    if (m_keptValid && clears) {
        // The pixels where a changed command showed or shows now: its rectangle less what
        // later commands of its frame cover. Elsewhere every pixel is as the screen has it.
        // The commands that changed lie between those the two frames start and end with
        // alike (things coming and going change the count in between), and when both have as
        // many, they are those that differ pairwise.
        // (Any larger area would do: past a few rectangles it is taken as the box around
        // them, and covers that would split what they hide into too many pieces are left
        // out, so that many small changes cost no more than before.)
        const size_t n = m_frame.size(), m = m_kept.size();
        size_t head = 0, tail = 0;
        while (head < std::min(n, m) && m_frame[head] == m_kept[head]) ++head;
        while (tail < std::min(n, m) - head && m_frame[n - 1 - tail] == m_kept[m - 1 - tail])
            ++tail;
        bool boxed = false;
        float bx0 = 1e30f, by0 = 1e30f, bx1 = -1e30f, by1 = -1e30f;
        // Pixels that stayed for certain, should the area be boxed: those under a big cover
        // that did not change, less the rectangles of changed commands after it (in each
        // frame; a pixel must stay in both). What is drawn there is the same commands, alike,
        // from the last such cover on, in either frame.
        Region stayed[2];
        const float bigCover = kStayCoverShare * static_cast<float>(m_width) * static_cast<float>(m_height);
        for (int l = 0; l < 2; ++l) {
            const std::vector<DrawCommand>* list = l == 0 ? &m_frame : &m_kept;
            const size_t end = list->size() - tail;
            if (head >= end) continue;
            Region hid, above;
            const std::vector<DrawCommand>& other = list == &m_frame ? m_kept : m_frame;
            for (size_t i = list->size(); i-- > head;) {
                const DrawCommand& c = (*list)[i];
                // (With as many commands in both, those in between that are alike pairwise
                // have not changed either.)
                if (i < end && !(n == m && c == other[i])) {
                    const Rect b = RenderContext::Bounds(c);
                    if (b.width > 0 && b.height > 0) {
                        above.Add(b);
                        if (pixman_region32_n_rects(&above.r) > kMaxDirtyRects)
                            above.SetBox(above.Extents());
                    }
                    if (boxed) {
                        if (b.width <= 0 || b.height <= 0) continue;
                        bx0 = std::min(bx0, b.x), by0 = std::min(by0, b.y);
                        bx1 = std::max(bx1, b.x + b.width), by1 = std::max(by1, b.y + b.height);
                        continue;
                    }
                    dirty.AddLess(b, hid, screen);
                    if (pixman_region32_n_rects(&dirty.r) > kMaxDirtyRects) {
                        const pixman_box32_t e = dirty.Extents();
                        boxed = true;
                        bx0 = static_cast<float>(e.x1), by0 = static_cast<float>(e.y1);
                        bx1 = static_cast<float>(e.x2), by1 = static_cast<float>(e.y2);
                    }
                } else if (c.covers && c.cover.width * c.cover.height >= bigCover) {
                    stayed[l].AddLess(c.cover, above, screen);
                }
                if (c.covers) hid.AddCover(c.cover);
            }
        }
        if (boxed) {
            pixman_box32_t b = Region::Box({bx0, by0, bx1 - bx0, by1 - by0});
            b.x1 = std::max(b.x1, 0), b.y1 = std::max(b.y1, 0);
            b.x2 = std::min(b.x2, m_width), b.y2 = std::min(b.y2, m_height);
            if (b.x1 < b.x2 && b.y1 < b.y2) {
                dirty.SetBox(b);
                // Less what stayed in both frames, unless that splits it too finely.
                Region both;
                pixman_region32_intersect(&both.r, &stayed[0].r, &stayed[1].r);
                if (!both.empty()) {
                    Region less;
                    pixman_region32_subtract(&less.r, &dirty.r, &both.r);
                    if (pixman_region32_n_rects(&less.r) <= kMaxDirtyRects)
                        pixman_region32_copy(&dirty.r, &less.r);
                }
            }
        }
        if (dirty.empty()) {
            ++m_framesKept;
            std::swap(m_frame, m_kept);  // equal in what shows; keep the newer pointers
            return;
        }
        int rects = 0;
        dirty.Boxes(rects);
        if (!culls || rects > kMaxDirtyRects ||
            (rects > 1 && std::any_of(m_frame.begin(), m_frame.end(), CostsPerCall)))
            dirty.SetBox(dirty.Extents());
    } else {
        dirty.SetBox(screen);
    }
    // The bottom layer (drawn without SDL, see DrawBands): the frame's commands from the last
    // one covering the whole screen on. When the kept picture of the first of them is theirs,
    // it is copied in and drawing starts after them; otherwise, when they did not change since
    // the last frame and more follow, their picture is kept for the frames to come (a frame
    // redrawing most of the screen is then drawn whole, so that the picture is all there).
    BottomLayer plan;
    for (size_t i = m_frame.size(); culls && i-- > 1;) {
        const Rect& v = m_frame[i].cover;
        if (m_frame[i].covers && v.x <= 0 && v.y <= 0 && v.x + v.width >= m_width &&
            v.y + v.height >= m_height) {
            plan.first = i;
            break;
        }
    }
    plan.end = plan.first;
    plan.holds = culls && m_layer.Holds(m_frame, plan.first, m_width, m_height);
    size_t end = plan.first;
    // (Only a screen drawn in bands keeps the picture: see DrawBands.)
    const bool keeps = static_cast<float>(m_width) * static_cast<float>(m_height) >= kMinBandedPixels;
    if (culls && keeps && !plan.holds && m_keptValid && m_kept.size() == m_frame.size()) {
        while (end < m_frame.size() && m_frame[end] == m_kept[end]) ++end;
        if (end == m_frame.size()) end = plan.first;  // nothing after it: nothing to gain
        for (size_t i = plan.first; i < m_frame.size() && end > plan.first; ++i)
            if (!RenderContext::DrawsWithoutSdl(m_frame[i])) end = plan.first;
    }
    if (end > plan.first) {
        // Kept when the frame redraws most of the screen anyway, or once the commands have
        // stayed the same for three frames (the frame drawn whole for it costs once).
        const bool again = plan.first == m_layerPlan.first && end == m_layerPlan.end;
        m_layerStreak = again ? m_layerStreak + 1 : 1;
        m_layerPlan = {plan.first, end, false};
        const pixman_box32_t e = dirty.Extents();
        if (m_layerStreak >= 2 ||
            static_cast<float>(e.x2 - e.x1) * static_cast<float>(e.y2 - e.y1) >=
                kWholeShare * static_cast<float>(m_width) * static_cast<float>(m_height)) {
            dirty.SetBox(screen);
            plan.end = end;
        }
    } else {
        m_layerStreak = 0;
    }
    {
        const pixman_box32_t e = dirty.Extents();
        const bool whole = e.x1 <= 0 && e.y1 <= 0 && e.x2 >= m_width && e.y2 >= m_height &&
                           pixman_region32_n_rects(&dirty.r) == 1;
        if (!whole) plan.end = plan.first;  // the picture is kept only when drawn whole
    }
    // Each command inside the area to draw, less what later commands cover there: a pixel
    // shows only what its last cover and the commands after it put down. (The commands of a
    // layer to keep are drawn whole, as nothing after them hides them in the frames to come.)
    m_parts.clear();
    m_partsOf.assign(m_frame.size(), {0, 0});
    {
        Region hid, mine;
        int dirtyRects = 0;
        const pixman_box32_t* dirtyBoxes = dirty.Boxes(dirtyRects);
        for (size_t i = m_frame.size(); i-- > 0;) {
            const DrawCommand& c = m_frame[i];
            if (plan.end > plan.first && i + 1 == plan.end) {
                pixman_region32_fini(&hid.r);
                pixman_region32_init(&hid.r);
            }
            pixman_box32_t b = Region::Box(RenderContext::Bounds(c));
            const size_t first = m_parts.size();
            for (int k = 0; k < dirtyRects; ++k) {
                const pixman_box32_t& d = dirtyBoxes[k];
                const pixman_box32_t x{std::max(b.x1, d.x1), std::max(b.y1, d.y1),
                                       std::min(b.x2, d.x2), std::min(b.y2, d.y2)};
                if (x.x1 < x.x2 && x.y1 < x.y2)
                    m_parts.push_back(
                        {static_cast<float>(x.x1), static_cast<float>(x.y1),
                         static_cast<float>(x.x2 - x.x1), static_cast<float>(x.y2 - x.y1)});
            }
            const pixman_box32_t* he = pixman_region32_extents(&hid.r);
            if (m_parts.size() > first && !hid.empty() && he->x1 < b.x2 && b.x1 < he->x2 &&
                he->y1 < b.y2 && b.y1 < he->y2) {
                // Less the covered pixels.
                pixman_region32_fini(&mine.r);
                pixman_region32_init(&mine.r);
                for (size_t k = first; k < m_parts.size(); ++k) mine.Add(m_parts[k]);
                pixman_region32_subtract(&mine.r, &mine.r, &hid.r);
                m_parts.resize(first);
                int n = 0;
                const pixman_box32_t* boxes = mine.Boxes(n);
                if (n > kMaxCommandRects) {
                    // Around them, inside the area to draw: pixels drawn there in vain are
                    // covered again by what hid them, which is drawn there too.
                    const pixman_box32_t e = mine.Extents();
                    pixman_region32_intersect_rect(&mine.r, &dirty.r, e.x1, e.y1,
                                                   static_cast<uint32_t>(e.x2 - e.x1),
                                                   static_cast<uint32_t>(e.y2 - e.y1));
                    boxes = mine.Boxes(n);
                }
                for (int k = 0; k < n; ++k)
                    m_parts.push_back({static_cast<float>(boxes[k].x1),
                                       static_cast<float>(boxes[k].y1),
                                       static_cast<float>(boxes[k].x2 - boxes[k].x1),
                                       static_cast<float>(boxes[k].y2 - boxes[k].y1)});
            }
            if (m_parts.size() > first + 1 && CostsPerCall(c)) {
                // One part around them (inside the area to draw, a single box then).
                float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
                for (size_t k = first; k < m_parts.size(); ++k) {
                    const Rect& p = m_parts[k];
                    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
                    x1 = std::max(x1, p.x + p.width), y1 = std::max(y1, p.y + p.height);
                }
                m_parts.resize(first);
                m_parts.push_back({x0, y0, x1 - x0, y1 - y0});
            }
            m_partsOf[i] = {first, m_parts.size() - first};
            if (c.covers) hid.AddCover(c.cover);
        }
    }
    ++m_framesDrawn;
    int dirtyRects = 0;
    const pixman_box32_t* dirtyBoxes = dirty.Boxes(dirtyRects);
    m_dirty.clear();
    for (int k = 0; k < dirtyRects; ++k) {
        const pixman_box32_t& d = dirtyBoxes[k];
        m_dirty.push_back({static_cast<float>(d.x1), static_cast<float>(d.y1),
                           static_cast<float>(d.x2 - d.x1), static_cast<float>(d.y2 - d.y1)});
    }
    const pixman_box32_t e = dirty.Extents();
    const bool whole = dirtyRects == 1 && e.x1 <= 0 && e.y1 <= 0 && e.x2 >= m_width &&
                       e.y2 >= m_height;
    // Only the changed area is drawn, or nothing clears first: the rest must be there.
    UnshareScreen(!whole || !clears);
    SDL_SetRenderTarget(m_sdl, m_screen);
    RenderContext ctx(*this, m_width, m_height, nullptr);
    if (!DrawBands({static_cast<float>(e.x1), static_cast<float>(e.y1),
                    static_cast<float>(e.x2 - e.x1), static_cast<float>(e.y2 - e.y1)},
                   plan)) {
        for (size_t i = 0; i < m_frame.size(); ++i)
            for (size_t k = 0; k < m_partsOf[i].second; ++k)
                ctx.Replay(m_frame[i], &m_parts[m_partsOf[i].first + k]);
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
