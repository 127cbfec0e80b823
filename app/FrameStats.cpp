/*
 * Keeps the interval of each frame and a running total of work, and derives the figures when
 * asked. The list grows for as long as add is called, and a percentile sorts a copy, so the
 * queries suit the end of a run. Before the first frame the figures are 0, not a division by zero.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

void FrameStats::add(double interval, double work) {
    intervals_.push_back(interval);
    workTotal_ += work;
}

double FrameStats::framesPerSecond() const {
    const double total = std::accumulate(intervals_.begin(), intervals_.end(), 0.0);
    return total > 0 ? double(intervals_.size()) / total : 0;
}

double FrameStats::intervalPercentile(double share) const {
    if (intervals_.empty()) return 0;
    std::vector<double> sorted = intervals_;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: four intervals and a share of 0.5 give 1.5, and adding 0.5 before the cut
    // picks index 2.
    const double rank = std::clamp(share, 0.0, 1.0) * double(sorted.size() - 1);
    return sorted[std::size_t(rank + 0.5)];
}

double FrameStats::longestInterval() const {
    return intervals_.empty() ? 0 : *std::max_element(intervals_.begin(), intervals_.end());
}

double FrameStats::meanWork() const { return intervals_.empty() ? 0 : workTotal_ / double(intervals_.size()); }

double FrameStats::shareMissing60() const {
    if (intervals_.empty()) return 0;
    // About 18.7 ms: a frame of 18 ms is on time, one of 19 ms is late.
    constexpr double refresh = 1.0 / 60.0 + 0.002;
    const auto late = std::count_if(intervals_.begin(), intervals_.end(), [](double i) { return i > refresh; });
    return double(late) / double(intervals_.size());
}

std::string FrameStats::summary() const {
    char line[256];
    std::snprintf(line, sizeof line,
                  "fps: %.1f over %zu frames; 99 %% of frames within %.1f ms, slowest %.1f ms; %.1f %% missed 60 Hz; "
                  "work %.1f ms a frame",
                  framesPerSecond(), frames(), intervalPercentile(0.99) * 1e3, longestInterval() * 1e3,
                  shareMissing60() * 100, meanWork() * 1e3);
    return line;
}
