// Test entry point: quiet logs (set NR_TEST_LOG=1 to see them). Each engine starts its generator at a
// fixed seed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Log.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("NR_TEST_LOG")) platform::Log::SetStderr(false);
    return RUN_ALL_TESTS();
}
