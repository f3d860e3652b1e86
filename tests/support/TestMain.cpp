// Test entry point: quiet logs (set NR_TEST_LOG=1 to see them) and a fixed seed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Log.h"
#include "platform/Random.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("NR_TEST_LOG")) platform::Log::SetStderr(false);
    platform::Random::Seed(1);
    return RUN_ALL_TESTS();
}
