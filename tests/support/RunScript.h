#pragma once
// A recorded whole-game script, played in two parts around the results screen: until the
// results show (then the test looks at the game and waits for the GIF), and from there on.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "engine/Files.h"
#include "shell/GifShare.h"
#include "tests/app/AppHarness.h"
#include "tests/support/DumpQuery.h"

namespace mugloo_test {

struct RunScript {
    std::filesystem::path out;  ///< where its screenshots and dumps go (emptied)
    std::string untilResults;   ///< from the start up to the line that shoots `resultsShot`
    std::string fromResults;    ///< that line and the rest
    std::string error;          ///< why the script could not be used; empty when it can
};

/// Reads the script at `path`, sends what it writes under `scriptOut` to the build folder's
/// `outName`/ instead, and splits it at the line "shot <scriptOut>/<resultsShot>".
inline RunScript LoadRunScript(const std::string& path, const std::string& scriptOut,
                               const std::string& outName, const std::string& resultsShot) {
    RunScript run;
    run.out = std::filesystem::path(MUGLOO_BINARY_DIR) / outName;
    auto text = engine::Files::ReadAll(path);
    if (!text) {
        run.error = "cannot read " + path;
        return run;
    }
    std::filesystem::remove_all(run.out);
    const std::string script = ReplaceAll(*text, scriptOut, run.out.string());
    const std::string marker = "shot " + (run.out / resultsShot).string();
    const size_t split = script.find(marker);
    if (split == std::string::npos) {
        run.error = "no line \"shot " + scriptOut + "/" + resultsShot + "\" in " + path;
        return run;
    }
    run.untilResults = script.substr(0, split);
    run.fromResults = script.substr(split);
    return run;
}

/// Plays frames in real time (for work done on worker threads) until `ready` holds, at most
/// `limit`; whether it came to hold.
inline bool PlayUntil(AppHarness& app, const std::function<bool()>& ready,
                      std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!ready() && std::chrono::steady_clock::now() < until) {
        app.runner->Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return ready();
}

/// Plays until the results' GIF is encoded and its share button shows; the share, or null when
/// the scene has none or the GIF never came.
inline GifShare* WaitForGif(AppHarness& app) {
    GifShare* share = app.eng->FindObjectOfType<GifShare>();
    if (!share) return nullptr;
    const bool ready =
        PlayUntil(app, [&] { return share->ShareButton && share->ShareButton->activeSelf(); });
    return ready ? share : nullptr;
}

}  // namespace mugloo_test
