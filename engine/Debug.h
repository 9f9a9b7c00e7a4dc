#pragma once
// The debug log: free text lines without levels. Lines go to stderr when verbose and always
// to an in-memory sink that tests and the automation runner read.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Debug {
public:
    /// Writes one line to the log.
    static void Log(std::string_view line);
    /// Also echo lines to stderr (the app's --verbose).
    static void SetVerbose(bool verbose);
    /// All lines logged since the last TakeLines() (the sink keeps at most 20,000).
    static std::vector<std::string> TakeLines();
    /// Lines in the sink, without removing them.
    static const std::vector<std::string>& Lines();
    /// True if some line in the sink contains `text`.
    static bool Contains(std::string_view text);
    static void Clear();
};

}  // namespace engine
