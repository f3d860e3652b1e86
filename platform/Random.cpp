#include "platform/Random.h"

#include <utility>

#include "platform/Engine.h"

namespace platform {
namespace {
// splitmix64 seeding a xoshiro256** state: fast, small and the same on every platform.
void SeedState(uint64_t (&state)[4], uint64_t seed) {
    for (auto& s : state) {
        uint64_t z = (seed += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        s = z ^ (z >> 31);
    }
}

// The current engine's generator; a new engine starts as if seeded with 1.
struct RandomState {
    uint64_t s[4];
    RandomState() { SeedState(s, 1); }
};

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
} // namespace

void Random::Seed(uint64_t seed) { SeedState(Engine::Current().FindOrAdd<RandomState>().s, seed); }

uint64_t Random::Next() {
    uint64_t (&gState)[4] = Engine::Current().FindOrAdd<RandomState>().s;
    uint64_t result = Rotl(gState[1] * 5, 7) * 9;
    uint64_t t = gState[1] << 17;
    gState[2] ^= gState[0];
    gState[3] ^= gState[1];
    gState[1] ^= gState[2];
    gState[0] ^= gState[3];
    gState[2] ^= t;
    gState[3] = Rotl(gState[3], 45);
    return result;
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

} // namespace platform
