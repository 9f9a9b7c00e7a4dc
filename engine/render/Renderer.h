#pragma once
// The drawing subsystem: one per app, owning the SDL renderer and what it draws on.
//
// How to create and drive it:
//   Headless (no video driver needed; software renderer on a W x H surface, byte-identical
//   from run to run):
//       auto* r = engine.AddSubsystem(Renderer::CreateHeadless(540, 960));
//   With a window (resizable, letterboxed to the scene's aspect, F11 / Alt+Enter full screen):
//       auto* r = engine.AddSubsystem(Renderer::CreateWindowed("Mugloo", 540, 960));
//       if (!r) ... fall back to headless (CreateWindowed returns null and logs on failure)
//   Each frame, windowed:   if (!r->window()->PumpEvents(input)) break;  then engine.Tick(dt)
//   (PumpEvents feeds engine::InputSystem; closing the window also calls Application::Quit()).
//   The engine calls Render() at the end of every Tick: every enabled camera draws the world
//   (sorted by depth), then UI canvases on top; a window then presents the frame.
//   Renderer::Current()->SaveScreenshot("/tmp/shot.png") saves what the player sees;
//   ReadScreen() gives it as a Bitmap; frameDrawn is raised after each frame (GIF capture).
//   A scene that needs a fixed shape asks for it with Renderer::Current()->SetSceneAspect(1.6f)
//   (width/height) in its builder; every other scene fills the screen, whatever its shape
//   (a phone's screen, the window as the user sized it), and every scene load returns to
//   that. Headless the screen is then exactly the created W x H; a fixed shape re-makes the
//   surface with the same longer side (540 x 960 -> 960 x 600 for 1.6). In a window a
//   landscape shape turns a portrait window to landscape, as a phone turns (the game screen
//   is letterboxed to the shape inside it), and the next scene that does not ask for
//   landscape turns it back; a full-screen window is not turned.
//   Screen::width()/height() always report the game-screen size in pixels.
//   UI: add engine::EventSystem (engine/ui/EventSystem.h) after the InputSystem so presses
//   reach buttons; world code asks EventSystem::IsPointerOverUI(p) before taking a press.
//   Drawable components keep public fields (SpriteRenderer::sprite/color, Image::color,
//   Text::color/text...) that take effect at the next frame.
//   A frame is first recorded as a list of draw commands (RenderContext, DrawCommand): when the
//   list equals the previous frame's, the picture on the screen is already right and is kept
//   (a static menu, a panel over a frozen screen, a paused game cost next to nothing);
//   otherwise only the pixels where a changed command showed or shows now are drawn again
//   (the changed commands lie between the runs of equal commands the two frames start and
//   end with, so things coming and going count as changes there only). Anything that
//   moves, blinks, changes colour, text or texture pixels changes its commands and so is drawn
//   the frame it changes.
//   Headless, a command covers pixels when it sets them whatever they held (a clear, an
//   opaque solid rectangle, an upright untranslucent texture over its opaque texels: see
//   RenderContext::Cover). "No pixel blended that cannot show": what earlier commands put
//   under a cover is not drawn (each command is drawn only in the rectangles of the area to
//   draw that no later command covers), and a change under a cover is no change on the screen
//   (a world moving behind an opaque panel does not redraw the panel). Many small pieces are
//   merged into the box around them, which is always allowed: more pixels drawn, same
//   picture; the box leaves out what big unchanged covers hold in both frames, less what
//   changed after them (a world scrolling round a panel does not redraw the panel). So commands under a later one covering the whole screen (a clear under a
//   full-screen backdrop) are not drawn at all. Passes into render textures are drawn at once
//   and count as changed every frame; a frame that does not start by clearing the screen is
//   always drawn whole.
//   Headless, textured quads are drawn straight into the surface (bilinear, tinted, clipped,
//   from the texture's premultiplied copies, reduced ones when drawn at well under its size;
//   texel-for-pixel untinted spans and solid rectangles through pixman, see RenderContext.h),
//   and so are batches of segments (antialiased: headless lines look smoother than SDL's);
//   everything else goes through SDL, so windowed and headless frames look alike. A big area
//   whose commands all draw without SDL is drawn a stripe of 128 rows at a time (each command
//   clipped to the stripe; the same pixels as one pass), so that the stripe stays in the
//   cache while its layers go down, and in bands of stripes on the draw threads. The picture
//   of a frame's first shown commands (from the last one covering the whole screen: a
//   backdrop, say) is kept in memory once they are the same in two frames running, and
//   copied into the area to draw for as long as they stay the same, instead of drawn again
//   (a screen's worth of memory; the same pixels as drawing them). The frame that keeps it
//   draws them whole (not less what later commands cover: those may move away), and a change
//   over most of the screen is then drawn whole (only on screens big enough to be drawn in
//   bands, where the picture is kept).
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>  // before Event.h, which uses std::exchange
#include <vector>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Subsystem.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderContext.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Camera;
class RenderContext;
class RenderTexture;
class Window;
class WorldRenderable;

/// Something drawn in screen space after the world: UI canvases implement it.
class OverlayDrawer {
  public:
    virtual ~OverlayDrawer() = default;
    /// The camera whose pass draws this (null: drawn over everything, after all cameras).
    virtual Camera* overlayCamera() const = 0;
    /// Lower first.
    virtual int overlayOrder() const = 0;
    /// Whether it belongs to the engine being drawn and is active.
    virtual bool overlayActive() const = 0;
    /// Draws into ctx (coordinates: target pixels from the bottom left).
    virtual void DrawOverlay(RenderContext& ctx) = 0;
};

class Renderer : public Subsystem {
  public:
    /// A software renderer on a w x h surface; never fails for sizes >= 1.
    static std::unique_ptr<Renderer> CreateHeadless(int width = 540, int height = 960);
    /// A resizable window of w x h pixels with an accelerated renderer; null (and a log line)
    /// when no window can be opened.
    static std::unique_ptr<Renderer> CreateWindowed(const std::string& title, int width = 540,
                                                    int height = 960);
    /// A resizable window drawn exactly as headless runs draw: into a surface the size of the
    /// game screen with the software renderer, copied into the window, letterboxed, on each
    /// frame (the browser build, whose page canvas is the window). Null when no window opens.
    static std::unique_ptr<Renderer> CreateSurfaceWindowed(const std::string& title,
                                                           int width = 540, int height = 960);
    /// The renderer most recently created and still alive, or null.
    static Renderer* Current();
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Game-screen size in pixels (the letterboxed area in a window).
    int width() const { return m_width; }
    int height() const { return m_height; }
    /// The window, or null when headless.
    Window* window() const { return m_window.get(); }
    bool headless() const { return !m_window; }

    /// Fixes the shape of the game screen as width / height (e.g. 1.6 landscape) until the
    /// next scene load; refused (with a log line) outside 0.05..20.
    void SetSceneAspect(float widthOverHeight);
    /// The fixed shape asked for, or the screen's own shape when the scene fills it.
    float sceneAspect() const;
    /// True while the scene fills the whole screen (no fixed shape asked for).
    bool fillsScreen() const { return m_fill; }

    /// Draws one frame (and presents it in a window). The engine calls it once per Tick.
    void Render() override;
    /// The next scene fills the screen again (see SetSceneAspect).
    void SceneUnloading() override;

    /// The last drawn frame as the player sees it (RGBA, opaque).
    Bitmap ReadScreen();
    /// The last drawn frame in place, without a copy, when it is in main memory (headless):
    /// RGBA rows from the top, `pitch` bytes apart, alpha not necessarily opaque. Valid until
    /// the next frame or resize; `data` is null in a window (use ReadScreen there).
    struct PixelView {
        const uint8_t* data = nullptr;
        int width = 0, height = 0, pitch = 0;
    };
    PixelView ScreenPixels() const;
    /// Keeps the pixels ScreenPixels() shows now as they are for as long as the returned
    /// hold lives, on any thread, even past the renderer's end: frames drawn meanwhile go into
    /// other memory (the picture copied over first only when the frame draws less than the
    /// whole screen). Null when the frame is not in main memory. For readers that take their
    /// time off the frame loop (the GIF capture scales frames on a worker).
    std::shared_ptr<const void> HoldScreen() const;
    /// Writes the last drawn frame as a PNG (atomically); false with a log line on failure.
    bool SaveScreenshot(const std::string& pngPath);
    /// Raised after each frame has been drawn; ReadScreen() inside returns that frame.
    Event<> frameDrawn;

    /// Draws what `camera` sees (world, then canvases on that camera) into `target` now, or into
    /// the camera's own target when `target` is null. The screen is left untouched.
    void RenderCamera(Camera& camera, RenderTexture* target = nullptr);

    /// The SDL renderer (for textures); valid while this Renderer lives.
    SDL_Renderer* native() const { return m_sdl; }
    /// The headless screen surface (null with a window); drawn on directly by RenderContext.
    SDL_Surface* surface() const { return m_surface; }
    /// A number unique to this renderer, so textures know whose they are.
    int id() const { return m_id; }
    /// Whether the renderer with this id is still alive.
    static bool IsAlive(int id);

    // Registries kept by drawable components (OnEnable/OnDisable).
    static void Register(WorldRenderable* r);
    static void Unregister(WorldRenderable* r);
    static void Register(OverlayDrawer* o);
    static void Unregister(OverlayDrawer* o);

    /// Called by Window when its size changes: resizes the game screen.
    void WindowResized();

    /// The next frame is drawn in full even if nothing changed (the screen's pixels were lost
    /// or written by someone else).
    void Invalidate() { m_keptValid = false; }
    /// Frames drawn and frames kept (unchanged) since the renderer was made.
    long long framesDrawn() const { return m_framesDrawn; }
    long long framesKept() const { return m_framesKept; }
    /// Threads that draw a big frame at once, each a horizontal band of it (1: the calling
    /// thread alone). By default one per core this process may run on, at most
    /// kMaxDrawThreads, so one thread on one core; headless frames only, with the same
    /// picture as one pass. Values are kept within 1..kMaxDrawThreads.
    void SetDrawThreads(int n);
    int drawThreads() const { return m_drawThreads; }
    static constexpr int kMaxDrawThreads = 4;
    /// Whether commands hidden under what later commands cover (RenderContext::Cover) are
    /// left undrawn there (the default). Off, every command is drawn wherever it reaches, with
    /// the same picture at a higher cost: for comparing the two.
    void SetCulling(bool on) {
        m_culling = on;
        m_keptValid = false;
    }
    bool culling() const { return m_culling; }
    /// Frames (of framesDrawn) drawn in bands on several threads.
    long long framesBanded() const { return m_framesBanded; }
    /// The frame list being recorded, while the screen pass of a frame records (else null).
    std::vector<DrawCommand>* screenList() { return m_recording ? &m_frame : nullptr; }
    /// The render target of the screen pass (null headless: the surface itself).
    SDL_Texture* screenTexture() const { return m_screen; }

  private:
    Renderer() = default;
    void Init();
    void ResizeTo(int w, int h);
    /// Window only: turns it to landscape (true) or back to portrait, swapping its sides.
    void TurnWindow(bool landscape);
    void DrawCameraPass(Camera& cam, int w, int h);
    void DrawFrame();
    // Surface-windowed: copies the game screen into the window.
    void PresentSurface();
    // The screen pass into m_frame (render-texture cameras draw at once).
    void RecordFrame();
    // The frame's bottom layer: commands [first, end) of m_frame, from the last one covering
    // the whole screen (nothing before it shows); `holds` when m_layer is their picture (it
    // is copied in), else a picture of them to keep when end > first (see DrawFrame).
    struct BottomLayer {
        size_t first = 0, end = 0;
        bool holds = false;
    };
    // Draws m_frame's parts (m_parts), which lie inside `area` (pass pixels), a stripe of
    // rows at a time, in bands of stripes on the draw threads when there are several, with
    // the bottom layer as `plan` says; false (nothing drawn) when the area is small or some
    // command needs SDL.
    bool DrawBands(Rect area, const BottomLayer& plan);
    class Workers;

    SDL_Renderer* m_sdl = nullptr;
    SDL_Surface* m_surface = nullptr;  // headless (and surface-windowed) target
    bool m_surfaceWindow = false;      // the window shows m_surface (CreateSurfaceWindowed)
    SDL_Texture* m_screen = nullptr;   // windowed: the game screen, letterboxed on present
    std::unique_ptr<Window> m_window;
    int m_width = 0, m_height = 0;
    int m_longSide = 960;
    int m_createdWidth = 540, m_createdHeight = 960;  // headless: the screen of filling scenes
    float m_aspect = 9.0f / 16.0f;                    // the fixed shape, when !m_fill
    bool m_fill = true;
    bool m_turned = false;       // the window was turned to landscape for a scene
    bool m_turnBackDue = false;  // ... and the scene now shown did not ask for landscape
    int m_id = 0;
    int m_sleepApplied = 0;
    bool m_recording = false;
    bool m_keptValid = false;                  // m_kept is what the screen shows
    std::vector<DrawCommand> m_frame, m_kept;  // this frame's commands, the shown frame's
    // The rectangles each command of m_frame is drawn in (m_partsOf[i]: first, count).
    std::vector<Rect> m_parts;
    std::vector<std::pair<size_t, size_t>> m_partsOf;
    std::vector<Rect> m_dirty;  // the area to draw, as rectangles (pass pixels)
    std::vector<uint64_t> m_keptVersions;  // texture versions the shown frame drew
    long long m_framesDrawn = 0, m_framesKept = 0, m_framesBanded = 0;
    int m_drawThreads = 1;
    bool m_culling = true;
    std::unique_ptr<Workers> m_workers;  // made on the first banded frame
    // The picture of a frame's first commands (from its first shown one), kept while they
    // stay the same so that they are copied in instead of drawn (see DrawBands).
    struct Layer {
        std::vector<DrawCommand> commands;
        size_t first = 0;
        int width = 0, height = 0;
        std::vector<uint8_t> pixels;  // width x height RGBA, rows from the top
        bool valid = false;
        // Whether it holds the picture of frame[from ...] at this size.
        bool Holds(const std::vector<DrawCommand>& frame, size_t from, int w, int h) const;
    };
    Layer m_layer;
    // The bottom layer that could be kept, and for how many frames running it could.
    BottomLayer m_layerPlan;
    int m_layerStreak = 0;
    // The headless screen's pixels (m_surface shows them), and earlier ones that were held
    // (HoldScreen) when a frame had to be drawn, for reuse once let go.
    struct ScreenBuffer {
        explicit ScreenBuffer(size_t bytes) : pixels(bytes) {}
        std::vector<uint8_t> pixels;
        std::atomic<int> holds{0};  // HoldScreen holds alive
        bool held() const { return holds.load(std::memory_order_acquire) != 0; }
    };
    std::shared_ptr<ScreenBuffer> m_screenPixels;
    std::vector<std::shared_ptr<ScreenBuffer>> m_spareScreens;
    // Before a frame is drawn: moves the screen to memory nobody holds, with the picture
    // copied over when `keepPicture`.
    void UnshareScreen(bool keepPicture);
    Renderer* m_previous = nullptr;
};

}  // namespace engine
