/*
 * Tallies frame times in a fixed histogram, from which percentiles are read by a running sum over
 * the bins; mean and maximum come from exact totals kept beside it.
 */
#include "tools/autopilot/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace autopilot {

void FrameTimes::Add(double seconds) {
    const double ms = std::max(0.0, seconds * 1000.0);
    // Capped while still a double, so a huge time cannot overflow the int; 0.412 ms goes to bin
    // 41.
    const int bin = static_cast<int>(std::min<double>(kBins - 1, std::floor(ms / kBinMs)));
    ++bins[static_cast<size_t>(bin)];
    ++count;
    sumMs += ms;
    maxMs = std::max(maxMs, ms);
}

double FrameTimes::MeanMs() const { return count ? sumMs / static_cast<double>(count) : 0; }

double FrameTimes::PercentileMs(double p) const {
    if (count == 0) return 0;
    // The smallest bin edge under which at least p of the frames fall.
    const auto wanted = static_cast<int64_t>(std::ceil(std::clamp(p, 0.0, 1.0) * static_cast<double>(count)));
    int64_t seen = 0;
    for (int i = 0; i < kBins; ++i) {
        seen += bins[static_cast<size_t>(i)];
        // Wanting at least 1 makes p = 0 skip empty leading bins. The maximum caps the edge: a
        // lone 0.412 ms frame gives 0.412, not 0.42.
        if (seen >= std::max<int64_t>(wanted, 1)) return i == kBins - 1 ? maxMs : std::min(maxMs, (i + 1) * kBinMs);
    }
    return maxMs;
}

std::string FrameTimes::Format() const {
    char line[160];
    std::snprintf(line, sizeof line, "frame time ms: frames=%lld mean=%.3f p99=%.3f max=%.3f",
                  static_cast<long long>(count), MeanMs(), PercentileMs(0.99), MaxMs());
    return line;
}

} // namespace autopilot
