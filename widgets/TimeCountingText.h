#pragma once
// A counter of time: counts seconds from one value to another and shows them as "mm:ss" ("hh:mm:ss"
// from one hour on) between a prefix and a suffix, ticking once for every new text.
#include <string>

#include "widgets/CountingText.h"

class TimeCountingText : public CountingText {
    NR_COMPONENT(TimeCountingText, CountingText)
public:
    float timeTargetValue = 0, timeCurrentValue = 0, timeInitialValue = 0;
    std::string timeString;

    void StartCountingTime(float initial, float target, float time, const std::string& countSuffix,
                           const std::string& countPrefix);
    void onTweenFloatUpdateCallBack(float v);
};
