#pragma once
// The wall time of the game's frames over a run: mean, 99th percentile and maximum, printed as
//   frame time ms: frames=51234 mean=0.412 p99=1.250 max=14.031
// Kept in 10 microsecond bins, made once, so that adding a frame allocates nothing, however long the run.
#include <cstdint>
#include <string>
#include <vector>

namespace autopilot {

class FrameTimes {
public:
    void Add(double seconds);
    int64_t Count() const { return count; }
    double MeanMs() const;
    double PercentileMs(double p) const; // the upper edge of the bin holding it, p in 0..1
    double MaxMs() const { return maxMs; }
    std::string Format() const;

private:
    static constexpr double kBinMs = 0.01;
    static constexpr int kBins = 50000; // up to 500 ms; longer frames fall in the last bin
    std::vector<uint32_t> bins = std::vector<uint32_t>(kBins);
    int64_t count = 0;
    double sumMs = 0, maxMs = 0;
};

} // namespace autopilot
