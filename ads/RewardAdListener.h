#pragma once
// Base of a component that is told about rewarded videos: AdMobController calls every enabled one on an
// active object when a video closes (completed first, if the player watched it to the end). Override to
// grant a reward; the base does nothing.
#include "platform/Component.h"

class RewardAdListener : public platform::Component {
    NR_COMPONENT(RewardAdListener, platform::Component)
public:
    virtual void OnRewardVideoCompleted() {}
    virtual void OnRewardVideoClosed() {}
};
