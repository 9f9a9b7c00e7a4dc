/*
 * Gives the app one interface for the frame loop, picture picking, sharing, back and tilt, with
 * the browser or desktop path chosen at compile time. In the browser a pick or share is stored
 * under an id and sent to the page; the exported C functions find it by that id and queue its
 * callback until DeliverPending runs. Back presses are queued as well, while tilt calls its
 * handler at once.
 */
#include "engine/platform/Platform.h"

#include <chrono>
#include <map>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace engine::platform {
namespace {

struct Handlers {
    std::function<void()> back;
    std::function<void(float)> tilt;
    std::map<int, PickCallback> picks;
    std::map<int, ShareCallback> shares;
    // What the page answered, run on the next frame (never inside the page's event handler).
    std::vector<std::function<void()>> pending;
    int nextId = 1;
};
// Built on first use, so it is ready whatever the order of static initialisation.
Handlers& H() {
    static Handlers h;
    return h;
}

#ifdef __EMSCRIPTEN__
// Implemented in WebLibrary.js.
extern "C" {
void mugloo_js_sync_files();
void mugloo_js_pick_image(int id, const char* mimeType);
void mugloo_js_share_file(int id, const char* path, const char* subject, const char* text);
}

std::function<bool()>& LoopFrame() {
    static std::function<bool()> f;
    return f;
}
void LoopStep() {
    if (LoopFrame() && !LoopFrame()()) {
        emscripten_cancel_main_loop();
        // Dropping the function releases what it captured; the empty check above covers a step
        // that comes afterwards.
        LoopFrame() = nullptr;
    }
}
#endif

}  // namespace

void RunMainLoop(std::function<bool()> frame, double framesPerSecond) {
#ifdef __EMSCRIPTEN__
    (void)framesPerSecond;
    LoopFrame() = std::move(frame);
    // 0: the browser's own display rate; no simulated infinite loop, so the caller returns.
    emscripten_set_main_loop(LoopStep, 0, 0);
#else
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / framesPerSecond));
    for (;;) {
        // Taken before the frame runs, so its work counts towards the period: at 60 per second a 6
        // ms frame sleeps about 10.7 ms, and one longer than the period does not sleep.
        const auto next = Clock::now() + period;
        if (!frame()) return;
        std::this_thread::sleep_until(next);
    }
#endif
}

void FilesChanged() {
#ifdef __EMSCRIPTEN__
    mugloo_js_sync_files();
#endif
}

bool PickImage(const std::string& mimeType, PickCallback done) {
#ifdef __EMSCRIPTEN__
    const int id = H().nextId++;
    // Stored before the page is called, so that even an immediate answer finds its entry.
    H().picks[id] = std::move(done);
    mugloo_js_pick_image(id, mimeType.c_str());
    return true;
#else
    (void)mimeType;
    (void)done;
    return false;
#endif
}

bool ShareFile(const std::string& path, const std::string& subject, const std::string& text,
               ShareCallback done) {
#ifdef __EMSCRIPTEN__
    const int id = H().nextId++;
    H().shares[id] = std::move(done);
    mugloo_js_share_file(id, path.c_str(), subject.c_str(), text.c_str());
    return true;
#else
    (void)path;
    (void)subject;
    (void)text;
    (void)done;
    return false;
#endif
}

void SetBackHandler(std::function<void()> handler) {
    H().back = std::move(handler);
}

void SetTiltHandler(std::function<void(float)> handler) {
    H().tilt = std::move(handler);
}

void DeliverPending() {
    // Moved out first because a callback may cause new entries to be queued, which would
    // invalidate the iteration. Those wait for the next call.
    auto pending = std::move(H().pending);
    H().pending.clear();
    for (auto& f : pending) f();
}

}  // namespace engine::platform

// Called by the page (WebLibrary.js / the page script).
extern "C" {
#ifdef __EMSCRIPTEN__
#define MUGLOO_WEB_EXPORT EMSCRIPTEN_KEEPALIVE
#else
#define MUGLOO_WEB_EXPORT
#endif

MUGLOO_WEB_EXPORT void mugloo_web_back() {
    auto& h = engine::platform::H();
    // Queues a copy, so a handler replaced before the next frame does not change this press.
    if (h.back) h.pending.push_back(h.back);
}

MUGLOO_WEB_EXPORT void mugloo_web_tilt(float x) {
    auto& h = engine::platform::H();
    if (!h.tilt) return;
    x = x < -1 ? -1 : (x > 1 ? 1 : x);
    h.tilt(x);
}

/// `path` is null or empty when the user chose nothing.
MUGLOO_WEB_EXPORT void mugloo_web_picked(int id, const char* path) {
    auto& h = engine::platform::H();
    auto it = h.picks.find(id);
    if (it == h.picks.end()) return;
    std::optional<std::string> answer;
    if (path && *path) answer = std::string(path);
    h.pending.push_back([done = std::move(it->second), answer] {
        if (done) done(answer);
    });
    // With the entry gone, a second answer for the same id is ignored.
    h.picks.erase(it);
}

MUGLOO_WEB_EXPORT void mugloo_web_shared(int id, int shared, const char* how) {
    auto& h = engine::platform::H();
    auto it = h.shares.find(id);
    if (it == h.shares.end()) return;
    // `how` is copied into a string because the page's pointer need not outlive this call.
    h.pending.push_back([done = std::move(it->second), shared, how = std::string(how ? how : "")] {
        if (done) done(shared != 0, how);
    });
    h.shares.erase(it);
}
}
