#pragma once
// Timing helpers shared by the benchmarks.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace bench {

/// The middle value (the upper one of an even count); `v` must not be empty.
inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

/// The value `percent` % of the way up the sorted values (95: the 95th percentile); `v` must
/// not be empty.
inline double Percentile(std::vector<double> v, int percent) {
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, v.size() * static_cast<size_t>(percent) / 100);
    return v[i];
}

/// Frame times (ms) in brief: mean, median, 95th percentile and the worst.
struct FrameStats {
    double mean = 0, p50 = 0, p95 = 0, max = 0;
};

inline FrameStats Summarise(const std::vector<double>& ms) {
    FrameStats s;
    if (ms.empty()) return s;
    for (double v : ms) s.mean += v;
    s.mean /= static_cast<double>(ms.size());
    s.p50 = Median(ms);
    s.p95 = Percentile(ms, 95);
    s.max = *std::max_element(ms.begin(), ms.end());
    return s;
}

/// Wall-clock milliseconds that `f()` takes.
template <class F>
double TimeMs(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

/// Frames run before the timed ones, so that start-up work stays out of the figures.
constexpr int kWarmUpFrames = 60;

/// Runs `eng` for kWarmUpFrames + `frames` frames of 1/60 s, each after `beforeFrame(f)` (f
/// counts every frame from 0, warm-up included), and returns the milliseconds that each of the
/// last `frames` ticks took; `beforeFrame` itself is not timed.
template <class Engine, class BeforeFrame>
std::vector<double> TimeFrames(Engine& eng, int frames, BeforeFrame&& beforeFrame) {
    std::vector<double> ms;
    for (int f = 0; f < frames + kWarmUpFrames; ++f) {
        beforeFrame(f);
        const double t = TimeMs([&] { eng.Tick(1.0 / 60); });
        if (f >= kWarmUpFrames) ms.push_back(t);
    }
    return ms;
}

/// The same with nothing done between the frames.
template <class Engine>
std::vector<double> TimeFrames(Engine& eng, int frames) {
    return TimeFrames(eng, frames, [](int) {});
}

/// One result line: two spaces, `what` padded to `width`, then the mean, median, 95th
/// percentile and worst of `ms`.
inline void PrintFrameStats(const char* what, int width, const std::vector<double>& ms) {
    const FrameStats s = Summarise(ms);
    std::printf("  %-*s mean %6.3f  p50 %6.3f  p95 %6.3f  max %6.3f\n", width, what, s.mean,
                s.p50, s.p95, s.max);
}

}  // namespace bench
