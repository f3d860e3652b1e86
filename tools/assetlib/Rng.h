#pragma once
// Small seeded generator (xorshift64*) so every tool run gives the same bytes for the same seed.
#include <cstdint>

namespace tools {

class Rng {
public:
    explicit Rng(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
        if (state == 0) state = 1;
    }
    std::uint64_t Next() {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1Dull;
    }
    // Uniform in [-1, 1).
    float Signed() { return static_cast<float>(static_cast<double>(Next() >> 11) / 9007199254740992.0 * 2.0 - 1.0); }

private:
    std::uint64_t state;
};

} // namespace tools
