#pragma once
// Command-line options of the mugloo program.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    bool verbose = false;
    std::string script;       // automation script to play (headless)
    std::string dataDir;      // everything the run keeps goes here
    uint64_t seed = 1;        // random seed (headless runs repeat exactly)
    bool seedGiven = false;
    int width = 540, height = 960;  // headless surface size
    std::string ads = "fill";       // simulated ad network: fill, nofill or fail
    long long frames = -1;          // stop after this many frames (-1: run until quit)
};

/// Parses argv. Returns nullopt and sets `exitCode` when the program should stop at once
/// (--help, --version, or an error, which is reported on stderr).
std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode);

}  // namespace app
