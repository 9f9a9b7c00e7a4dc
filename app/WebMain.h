#pragma once
// The browser build's start (app/WebMain.cpp; only in the WebAssembly build).

namespace app {

/// Starts the app in the page: parses the options (plus the page's own "--step=fixed"),
/// builds the first scene and hands the frame loop to the browser; returns at once (0), or the
/// exit status when the options are bad or no canvas could be had.
int RunWeb(int argc, char** argv);

}  // namespace app
