/*
 * Keeps log lines in one process-wide list that callers can scan, take or clear, echoing each new
 * line to stderr on request.
 */
#include "engine/Debug.h"

#include <cstdio>

namespace engine {
namespace {
constexpr size_t kMaxLines = 20000;
std::vector<std::string>& Sink() {
    static std::vector<std::string> lines;
    return lines;
}
bool g_verbose = false;
}  // namespace

void Debug::Log(std::string_view line) {
    auto& s = Sink();
    // At the limit the oldest 10,000 lines go in one erase, so the cost of shifting the rest comes
    // rarely.
    if (s.size() >= kMaxLines) s.erase(s.begin(), s.begin() + kMaxLines / 2);
    s.emplace_back(line);
    if (g_verbose) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}
void Debug::SetVerbose(bool verbose) { g_verbose = verbose; }
std::vector<std::string> Debug::TakeLines() {
    std::vector<std::string> out;
    // Swapping hands over the lines without copying and empties the sink.
    out.swap(Sink());
    return out;
}
const std::vector<std::string>& Debug::Lines() { return Sink(); }
bool Debug::Contains(std::string_view text) {
    for (const auto& l : Sink())
        if (l.find(text) != std::string::npos) return true;
    return false;
}
void Debug::Clear() { Sink().clear(); }

}  // namespace engine
