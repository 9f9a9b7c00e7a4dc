/*
 * Turns the command line into an Options value, or tells the program to stop with an exit status.
 * ParseOptions walks argv once from left to right, splits off a value joined with '=' or takes the
 * next argument, and checks it before storing it. Help and version text go to stdout with status
 * 0; a rejected argument goes to stderr with status 64. Values are stored as they are met, so a
 * repeated option keeps its last value.
 */
#include "app/Options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "engine/Application.h"

namespace app {
namespace {
constexpr const char* kUsage =
    "Usage: mugloo [OPTION]...\n"
    "Mugloo: put your own face into eight short arcade games.\n"
    "\n"
    "  --headless         run with no window and no sound, at 60 frames per second of game\n"
    "                     time, as fast as the machine allows\n"
    "  --script FILE      play an automation script (see docs/automation.md)\n"
    "  --data-dir DIR     keep preferences, characters and GIFs under DIR\n"
    "  --seed N           seed the random generator (default 1 when headless)\n"
    "  --size WxH         size of the headless screen in pixels (default 540x960)\n"
    "  --ads MODE         simulated adverts: fill (default), nofill or fail\n"
    "  --frames N         stop after N frames\n"
    "  --verbose          echo the debug log to stderr\n"
    "  --help             show this help and exit\n"
    "  --version          show the version and exit\n";

// strtoll must consume something (end != s), stop at the terminator and leave errno at 0, so
// "12x", an empty text and a number too big for long long all fail. A minus sign passes, so
// callers check the range themselves. `out` may be written even when the result is false.
bool ParseInt(const char* s, long long& out) {
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // make a good number fail.
    errno = 0;
    out = std::strtoll(s, &end, 10);
    return errno == 0 && end && *end == '\0' && end != s;
}
}  // namespace

std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode) {
    Options o;
    // Yields the nullopt that the caller returns at once, so parsing stops at the first bad
    // option.
    auto fail = [&](const std::string& msg) -> std::optional<Options> {
        std::fprintf(stderr, "mugloo: %s\nTry 'mugloo --help' for more information.\n", msg.c_str());
        exitCode = 64;
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        std::string value;
        bool hasValue = false;
        // Splits at the first '=' only: --data-dir=/tmp/a=b gives the value /tmp/a=b. `a` is a
        // view into argv, so shortening it leaves argv[i] whole for the error message.
        if (auto eq = a.find('='); a.starts_with("--") && eq != std::string_view::npos) {
            value = std::string(a.substr(eq + 1));
            a = a.substr(0, eq);
            hasValue = true;
        }
        // Leaves the option's value in `value`. A part after '=' wins, even an empty one;
        // otherwise the next argument is taken and `i` moves past it, so the loop does not read it
        // as an option. `--seed --verbose` therefore takes "--verbose" as the seed and fails as a
        // number.
        auto need = [&](const char*) -> bool {
            if (hasValue) return true;
            if (i + 1 >= argc) return false;
            value = argv[++i];
            return true;
        };
        if (a == "--help") {
            std::fputs(kUsage, stdout);
            exitCode = 0;
            return std::nullopt;
        } else if (a == "--version") {
            std::printf("mugloo %s\n", engine::Application::version().c_str());
            exitCode = 0;
            return std::nullopt;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--script") {
            if (!need("--script")) return fail("option '--script' requires a file");
            // A directory (or a device) would play nothing and still "succeed"; a missing
            // file is the script's own error (status 2).
            std::error_code ec;
            // These overloads report a file system error through `ec` instead of throwing.
            if (value.empty() || (std::filesystem::exists(value, ec) &&
                                  !std::filesystem::is_regular_file(value, ec)))
                return fail("option '--script' requires a file, not '" + value + "'");
            o.script = value;
        } else if (a == "--data-dir") {
            if (!need("--data-dir") || value.empty())
                return fail("option '--data-dir' requires a directory");
            // A missing directory is made at start; anything else in its place is refused.
            std::error_code ec;
            if (std::filesystem::exists(value, ec) && !std::filesystem::is_directory(value, ec))
                return fail("option '--data-dir' requires a directory, not '" + value + "'");
            o.dataDir = value;
        } else if (a == "--seed") {
            long long n;
            // The order matters: `need` fills `value`, ParseInt then sets `n`, and only after that
            // is `n` compared.
            if (!need("--seed") || !ParseInt(value.c_str(), n) || n < 0)
                return fail("option '--seed' requires a non-negative number");
            o.seed = static_cast<uint64_t>(n);
            o.seedGiven = true;
        } else if (a == "--size") {
            int w = 0, h = 0, used = 0;
            char x = 0;
            // %n stores the number of characters read and does not count as a conversion.
            // 540x960px converts three items but uses 7 of its 9 characters, so the size
            // comparison rejects it.
            const bool parsed = need("--size") &&
                                std::sscanf(value.c_str(), "%d%c%d%n", &w, &x, &h, &used) == 3 &&
                                static_cast<size_t>(used) == value.size();
            if (!parsed || x != 'x' || w < 16 || h < 16 || w > 8192 || h > 8192)
                return fail("option '--size' requires WxH, for example 540x960");
            o.width = w;
            o.height = h;
        } else if (a == "--ads") {
            if (!need("--ads") || (value != "fill" && value != "nofill" && value != "fail"))
                return fail("option '--ads' requires fill, nofill or fail");
            o.ads = value;
        } else if (a == "--frames") {
            long long n;
            if (!need("--frames") || !ParseInt(value.c_str(), n) || n < 0)
                return fail("option '--frames' requires a non-negative number");
            // Zero is accepted and runs no frames. The negative default, meaning no limit, cannot
            // be given on the command line.
            o.frames = n;
        } else {
            // Quotes argv[i] rather than `a`, so the message keeps any =value part.
            return fail("unrecognized option '" + std::string(argv[i]) + "'");
        }
    }
    return o;
}

}  // namespace app
