/*
 * Counts through a tween that reports each value by message name. StartCountingTime resets the
 * state and starts it; the update callback turns values into text and plays the tick.
 */
#include "widgets/TimeCountingText.h"

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/tween/Tween.h"
#include "progress/Util.h"

using namespace platform;

void TimeCountingText::Reflect(TypeBuilder<TimeCountingText>& b) {
    b.Field<&TimeCountingText::timeTargetValue>()
        .Field<&TimeCountingText::timeCurrentValue>()
        .Field<&TimeCountingText::timeInitialValue>()
        .Message<&TimeCountingText::onTweenFloatUpdateCallBack>("onTweenFloatUpdateCallBack");
}

void TimeCountingText::StartCountingTime(float initial, float target, float time, const std::string& countSuffix,
                                         const std::string& countPrefix) {
    timeInitialValue = timeCurrentValue = initial;
    timeTargetValue = target;
    suffix = countSuffix;
    prefix = countPrefix;
    // Forgetting the last text makes the first changed value tick, even if an earlier count ended
    // on the same text.
    timeString.clear();
    timeInSeconds = time;
    Tween::ValueTo(gameObject(), initial, target,
                   {.time = time, .onUpdate = "onTweenFloatUpdateCallBack", .onComplete = "onTweenCompleteCallBack"});
}

void TimeCountingText::onTweenFloatUpdateCallBack(float v) {
    if (v == timeCurrentValue) return;
    std::string s = Util::GetTimeTextFromSeconds(v);
    // Compares texts rather than numbers, because many fractional values within one second share a
    // text and would otherwise each tick. timeCurrentValue moves on only with the text.
    if (s != timeString) {
        timeString = s;
        PlayClip(countingAudioClip);
        timeCurrentValue = v;
    }
    SetText(prefix + s + suffix);
}
