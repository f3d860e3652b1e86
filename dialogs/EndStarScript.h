#pragma once
// A star of the end-of-level dialog: hidden and shown by its renderer; glowing pops it from nothing to
// two and a half times its size and bounces it back.
#include "platform/Component.h"
#include "platform/Math.h"

class EndStarScript : public platform::Component {
    NR_COMPONENT(EndStarScript, platform::Component)
public:
    static constexpr float kGrowSeconds = 0.2f, kShrinkSeconds = 0.3f, kGlowScale = 2.5f;

    void Start() override;
    void Hide();
    void Show();
    void StartGlowing();
    void onGlowCompleteCallBack();
    void onGlow2CompleteCallBack() {}

private:
    void SetShown(bool on);
    platform::Vec3 originalScale{1, 1, 1};
    bool started = false;
};
