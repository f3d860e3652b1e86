/*
 * Follows a volume change from AdVolumeSink through the controller's hook to the ad network, once
 * in the plain case and once with a network call that throws.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ads/AdMobController.h"
#include "audio/AdVolumeSink.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/HouseAdNetwork.h"

using namespace platform;

class AdVolumeTest : public ::testing::Test {
protected:
    AdVolumeTest() {
        network = std::make_shared<HouseAdNetwork>();
        AdNetwork::AddTo(engine, network);
        // Connects the sink to the controller; the tests make no other setup call.
        AdMobController::ConnectVolume();
    }
    ~AdVolumeTest() override {
        // The hook is static and outlives the fixture, so it is taken off before the engine and
        // network go.
        AdVolumeSink::hook = nullptr;
    }
    Engine engine;
    std::shared_ptr<HouseAdNetwork> network;
};

TEST_F(AdVolumeTest, AVolumeChangeReachesTheNetworkBeforeAnyInitialisation) {
    AdVolumeSink::SetVolume(0.35f);
    EXPECT_FLOAT_EQ(network->ApplicationVolume(), 0.35f);
}

TEST_F(AdVolumeTest, AFailingNetworkCallLeavesOneLogLineAndNothingElse) {
    AdVolumeSink::SetVolume(0.8f);
    network->ScriptThrow(AdCall::SetApplicationVolume, "sdk down");
    LogCapture log;
    EXPECT_NO_THROW(AdMobController::SetVolume(0.2f));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "AdMobController SetVolume exception sdk down");
    // The call that threw changed nothing, so the earlier 0.8 still stands.
    EXPECT_FLOAT_EQ(network->ApplicationVolume(), 0.8f);
}
