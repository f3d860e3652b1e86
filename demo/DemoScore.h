#pragma once
// Adds up the points that named messages "AddScore" bring, and keeps the best in the preferences.
#include "platform/Component.h"

class DemoScore : public platform::Component {
    NR_COMPONENT(DemoScore, platform::Component)
public:
    int score = 0;
    void AddScore(int points);
    void OnDestroy() override;
};
