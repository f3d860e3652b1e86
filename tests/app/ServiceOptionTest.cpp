/*
 * Runs the game inside the test process with different service addresses: a malformed one must end
 * it with code 2 and a message naming --service, while a well-formed one must let it run.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Game.h"
#include "app/Options.h"

namespace {

namespace fs = std::filesystem;

TEST(ServiceOptionTest, AnAddressThatIsNotHttpStopsTheGameBeforeItStarts) {
    const fs::path dir = fs::temp_directory_path() / ("nr_service_option_" + std::to_string(::getpid()));
    // Each is wrong in its own way: another scheme, no scheme at all, and an http address that
    // carries a query.
    for (const std::string bad : {"ftp://example.org", "not an address", "http://example.org/?q=1"}) {
        Options o;
        o.headless = true;
        o.frames = 1;
        o.assetsDir = NR_BUILT_ASSETS;
        o.dataDir = (dir / "data").string();
        o.service = bad;
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunGame(o), 2) << bad;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("--service"), std::string::npos) << err;
    }
    Options o;
    o.headless = true;
    o.frames = 1;
    o.scene = "CoreDemoScene";
    o.assetsDir = NR_BUILT_ASSETS;
    o.dataDir = (dir / "data").string();
    // Well formed, trailing slash included, so it passes the check on the address.
    o.service = "http://127.0.0.1:9/";
    EXPECT_EQ(RunGame(o), 0) << "an address nobody answers at is no reason to stop";
    fs::remove_all(dir);
}

} // namespace
