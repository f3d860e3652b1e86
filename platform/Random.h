#pragma once
// One seedable generator for the whole game, so a run with --seed is repeatable. The state is the
// current engine's: a new engine starts as if seeded with 1.
#include <cstdint>

namespace platform {

class Random {
public:
    static void Seed(uint64_t seed);
    // Uniform in [min, max] inclusive; the bounds may come in either order.
    static float Range(float min, float max);
    // Uniform in [min, max) for min < max; min when the range is empty.
    static int Range(int min, int max);
    // Uniform in [0, 1].
    static float Value();
    static uint64_t Next();
};

} // namespace platform
