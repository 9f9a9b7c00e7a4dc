#pragma once
#include "app/Options.h"

namespace app {

/// Runs the app with the given options; returns the process exit status.
int Run(const Options& options);

}  // namespace app
