// Gameplay stress: times the stress wave (StressWave.h) frame by frame after a warm-up and counts its
// heap allocations with a counting operator new. Usage:
// GameplayStress [measuredFrames [warmupFrames [enemies [bare]]]]; "bare" leaves out every effect and
// every death, to show what the shots, hits and weapons cost alone.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <new>
#include <string>
#include <vector>

#include "StressWave.h"
#include "platform/Log.h"

// ---------------------------------------------------------------- counting allocator
namespace {
std::atomic<int64_t> gAllocations{0};
// With NR_TRACE_ALLOCATIONS=N, the call stacks of the first N allocations of the measured frames go to
// stderr (addr2line -Cfe the binary turns their offsets into names).
std::atomic<int> gTraceLeft{0};
std::atomic<bool> gTracing{false};
void Trace() {
    if (!gTracing.load(std::memory_order_relaxed) || gTraceLeft.fetch_sub(1) <= 0) return;
    gTracing = false; // backtrace may allocate itself
    void* frames[24];
    const int n = backtrace(frames, 24);
    std::fprintf(stderr, "allocation:\n");
    backtrace_symbols_fd(frames + 1, n - 1, 2);
    gTracing = true;
}
} // namespace
void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, std::align_val_t a) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t al = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
// The nothrow forms too (std::stable_sort's buffer takes one): left to the runtime, their memory would
// come back through the free below, which a sanitizer reports as a mismatch.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t al = static_cast<std::size_t>(a);
    return std::aligned_alloc(al, (n + al - 1) / al * al);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t& t) noexcept { return operator new(n, a, t); }
// Every operator new above takes its memory from malloc, so free is the match; GCC cannot see that
// once these are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

using namespace platform;

namespace {

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

} // namespace

int main(int argc, char** argv) {
    const int measured = argc > 1 ? std::atoi(argv[1]) : 600;
    const int warmup = argc > 2 ? std::atoi(argv[2]) : 600;
    const int wanted = argc > 3 ? std::atoi(argv[3]) : 300;
    const bool bare = argc > 4 && std::string(argv[4]) == "bare";

    Log::SetStderr(false);
    StressWave wave(NR_BUILT_ASSETS, wanted, bare);
    using Counts = StressWave::Counts;
    std::vector<double> ms, allocs;
    ms.reserve(static_cast<size_t>(measured));
    allocs.reserve(static_cast<size_t>(measured));
    Counts least{1 << 30, 1 << 30, 1 << 30, 1 << 30}, most;
    int zeroFrames = 0;
    int diedAtStart = 0;
    for (int frame = 0; frame < warmup + measured; ++frame) {
        wave.Tend();
        if (frame == warmup) {
            diedAtStart = wave.Died();
            wave.LayBy();
            if (const char* n = std::getenv("NR_TRACE_ALLOCATIONS")) {
                gTraceLeft = std::atoi(n);
                gTracing = true;
            }
        }
        const int64_t a0 = gAllocations.load();
        const auto t0 = std::chrono::steady_clock::now();
        wave.Step();
        const auto t1 = std::chrono::steady_clock::now();
        const int64_t a1 = gAllocations.load();
        if (frame < warmup) continue;
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        allocs.push_back(static_cast<double>(a1 - a0));
        if (a1 == a0) ++zeroFrames;
        if ((frame - warmup) % 30 == 0) {
            const Counts c = wave.Census();
            least = {std::min(least.enemies, c.enemies), std::min(least.shots, c.shots), std::min(least.effects, c.effects),
                     std::min(least.objects, c.objects)};
            most = {std::max(most.enemies, c.enemies), std::max(most.shots, c.shots), std::max(most.effects, c.effects),
                    std::max(most.objects, c.objects)};
        }
    }

    gTracing = false; // only the measured frames

    double sumMs = 0, sumAlloc = 0;
    for (double v : ms) sumMs += v;
    for (double v : allocs) sumAlloc += v;
    const double n = static_cast<double>(std::max<size_t>(1, ms.size()));
    const float kFrame = StressWave::kFrame;
    std::printf("GameplayStress%s: %d measured frames after %d warm-up frames at 1/60 s, %d enemies wanted, %d turrets\n",
                bare ? " (bare: no effects, no deaths)" : "", measured, warmup, wanted, StressWave::kTurrets);
    std::printf("  on screen (min..max): enemies %d..%d, shots %d..%d, effects %d..%d, objects %d..%d\n", least.enemies,
                most.enemies, least.shots, most.shots, least.effects, most.effects, least.objects, most.objects);
    const int diedMeasured = measured > 0 ? wave.Died() - diedAtStart : 0;
    std::printf("  enemies destroyed and respawned while measured: %d (%.1f a second)\n", diedMeasured,
                diedMeasured / (n * kFrame));
    std::printf("  frame time ms: mean %.3f  p50 %.3f  p95 %.3f  p99 %.3f  max %.3f\n", sumMs / n, Percentile(ms, 0.5),
                Percentile(ms, 0.95), Percentile(ms, 0.99), Percentile(ms, 1.0));
    std::printf("  heap allocations a frame: mean %.1f  p50 %.0f  p95 %.0f  max %.0f  frames with none: %d of %zu\n",
                sumAlloc / n, Percentile(allocs, 0.5), Percentile(allocs, 0.95), Percentile(allocs, 1.0), zeroFrames,
                ms.size());
    return 0;
}
