/*
 * Follows a rewarded video from request through showing to close, and checks which listeners are
 * told and when the next video is requested. GrantCarrots components write what they hear into one
 * shared list, which the fixture clears before each test. Closing a video itself triggers the next
 * request, so anything scripted for that request has to be in place before the close.
 */
#include <vector>

#include "AdMobFixture.h"
#include "ads/RewardAdListener.h"
#include "platform/GameObject.h"

using namespace platform;

namespace {

std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

class GrantCarrots : public RewardAdListener {
    NR_COMPONENT(GrantCarrots, RewardAdListener)
public:
    std::string label;
    void OnRewardVideoCompleted() override { Heard().push_back(label + " completed"); }
    void OnRewardVideoClosed() override { Heard().push_back(label + " closed"); }
};

void GrantCarrots::Reflect(TypeBuilder<GrantCarrots>&) {}

class AdMobRewardedTest : public AdMobTest {
protected:
    // The unit id is set here because the test without a rewarded unit runs on the base fixture
    // and expects no request at all.
    AdMobRewardedTest() {
        Heard().clear();
        JQAdSettings::AdMobAndroidRewardedId = "unit-reward";
    }
    GrantCarrots* Listener(const std::string& label, bool active = true) {
        GameObject* o = engine.CreateObject(label);
        // The engine takes the component over through the unique_ptr, so the returned pointer is
        // only a view of it and must not be deleted.
        auto* l = static_cast<GrantCarrots*>(engine.AddComponent(*o, std::make_unique<GrantCarrots>()));
        l->label = label;
        o->SetActive(active);
        return l;
    }
    // Loads, shows, and lets the video run to its end (or not), then closes it.
    void Watch(bool toTheEnd) {
        Frames(5);
        ASSERT_TRUE(AdMobController::IsRewardReady());
        AdMobController::ShowRewardVideo();
        // The end of the video lies between these two times: after 0.54 s the listeners hear
        // "completed" as well as "closed", after 0.24 s only "closed".
        Seconds(toTheEnd ? 0.54f : 0.24f);
        ASSERT_TRUE(network->PressClose());
        Frames(1);
    }
};

} // namespace

TEST_F(AdMobTest, WithoutARewardedUnitNoVideoIsEverRequested) {
    AdMobController::CreateRewardBasedVideo();
    Frames(10);
    EXPECT_EQ(LoadsOf(AdKind::Rewarded), 0u);
    EXPECT_FALSE(AdMobController::IsRewardReady());
    AdMobController::ShowRewardVideo();
    EXPECT_FALSE(network->CurrentScreen().fullScreenOpen);
}

TEST_F(AdMobRewardedTest, AWatchedVideoTellsEveryActiveListenerAndTheNextOneIsRequestedFromTheClose) {
    Listener("a");
    Listener("b");
    Listener("asleep", false);
    AdMobController::CreateRewardBasedVideo();
    EXPECT_EQ(LastLoad().unitId, "unit-reward");
    LogCapture log;
    Watch(true);
    EXPECT_TRUE(log.Has("AdMobController::HandleRewardBasedVideoRewarded event received for 1 coins"));
    EXPECT_TRUE(log.Has("AdMobController::HandleRewardBasedVideoClosed event received isRewardVideoCompleted=True"));
    // One listener gets both messages before the next gets its first, and the inactive "asleep"
    // hears nothing.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"a completed", "a closed", "b completed", "b closed"}));
    // The close handler re-attached every handler while the close was being raised: each is on once.
    EXPECT_EQ(LoadsOf(AdKind::Rewarded), 2u);
    auto video = network->RewardedVideo();
    EXPECT_EQ(video->OnAdClosed.Count(), 1u);
    EXPECT_EQ(video->OnAdLoaded.Count(), 1u);

    // The next video runs the same flow once, not twice.
    Heard().clear();
    log.Clear();
    Watch(false);
    EXPECT_EQ(log.Count("HandleRewardBasedVideoClosed event received"), 1);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"a closed", "b closed"}));
    EXPECT_EQ(LoadsOf(AdKind::Rewarded), 3u);
}

TEST_F(AdMobRewardedTest, AReadyVideoIsNotRequestedAgainAndAFailureIsOnlyLogged) {
    AdMobController::CreateRewardBasedVideo();
    Frames(5);
    AdMobController::CreateRewardBasedVideo();
    EXPECT_EQ(LoadsOf(AdKind::Rewarded), 1u);
    AdMobController::ShowRewardVideo();
    Seconds(0.54f);
    // Scripted before the close, because the close is what sends the request that should fail.
    network->ScriptLoad(AdKind::Rewarded, HouseAdNetwork::Outcome::Failed("No fill", 0));
    network->PressClose();
    LogCapture log;
    Frames(2);
    EXPECT_TRUE(log.Has("AdMobController::HandleRewardBasedVideoFailedToLoad event received with message: No fill"));
    // A retry would show up in these 50 frames; the count stays at 2, the first request and the
    // one from the close.
    Frames(50);
    EXPECT_EQ(LoadsOf(AdKind::Rewarded), 2u);
}
