#pragma once
// The thin layer between the app and what it runs on: the desktop (and headless runs) or a
// phone's browser (the WebAssembly build, __EMSCRIPTEN__). Everything here is a no-op or the
// plain desktop behaviour natively; in the browser it goes through the page's script
// (engine/platform/WebLibrary.js):
// - the frame loop runs on the page's animation frames (RunMainLoop returns at once);
// - there are no threads: StartThread runs the work where it is called;
// - the data directory lives in IndexedDB: FilesChanged() copies it there soon after a save;
// - the gallery is the browser's file input, sharing is the Web Share API (else a download),
//   the back key is the browser's back, tilt comes from DeviceOrientation (see SetBackHandler,
//   SetTiltHandler, which the page calls through).
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace engine::platform {

/// True in the browser build.
#ifdef __EMSCRIPTEN__
inline constexpr bool kWeb = true;
#else
inline constexpr bool kWeb = false;
#endif
/// Whether new threads can be started (the browser build has none).
inline constexpr bool kHasThreads = !kWeb;

/// Runs `work` on a new thread where there are threads; elsewhere runs it here and now and
/// returns a thread that is not joinable.
template <class Work>
std::thread StartThread(Work&& work) {
    if constexpr (kHasThreads) {
        return std::thread(std::forward<Work>(work));
    } else {
        work();
        return {};
    }
}

/// Calls `frame` once per display frame until it returns false. Natively this loops here,
/// sleeping to at most `framesPerSecond`; in the browser it hooks `frame` to the page's
/// animation frames and returns at once (whatever `frame` uses must outlive the call).
void RunMainLoop(std::function<bool()> frame, double framesPerSecond = 60);

/// Says that files under the data directory were written, moved or deleted. In the browser
/// the directory is copied to IndexedDB right after (one copy at a time, the last change
/// always included), so a reload finds it; natively nothing happens.
void FilesChanged();

/// The chosen picture's path (in the app's file system), or nullopt when none was chosen.
using PickCallback = std::function<void(std::optional<std::string>)>;
/// Opens the browser's picture chooser; `done` runs later, between frames. False (and `done`
/// is dropped) where there is no such chooser (the desktop).
bool PickImage(const std::string& mimeType, PickCallback done);

/// How a share ended: true when a receiving app took the file (or it was downloaded).
using ShareCallback = std::function<void(bool shared, std::string how)>;
/// Shares the file at `path` with `text` through the browser's share sheet (Web Share API
/// with files), or downloads it where the browser cannot share files. `done` runs later,
/// between frames. False where there is no browser (the desktop).
bool ShareFile(const std::string& path, const std::string& subject, const std::string& text,
               ShareCallback done);

/// What the browser's back button does (the back key); set by the app.
void SetBackHandler(std::function<void()> handler);
/// What a tilt of the phone does: x in [-1, 1], right side down positive; set by the app.
void SetTiltHandler(std::function<void(float x)> handler);

/// Runs callbacks the page delivered (picks, shares) on the frame loop; the app calls it once
/// a frame, before the engine's frame.
void DeliverPending();

}  // namespace engine::platform
