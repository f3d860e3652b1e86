/*
 * Reads and writes the two comfort strengths in the preferences, applying the range on both paths.
 */
#include "gameplay/MotionComfort.h"

#include <algorithm>
#include <cmath>

#include "platform/Preferences.h"

namespace ZAR {

namespace {
float Read(const char* key) {
    const float v = platform::Preferences::GetFloat(key, 1);
    // A stored NaN would pass straight through clamp, whose comparisons are false for it, so
    // non-finite values read as 1.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}
} // namespace

float MotionComfort::Shake() { return Read(SHAKE_KEY); }
float MotionComfort::Flash() { return Read(FLASH_KEY); }
void MotionComfort::SetShake(float strength) { platform::Preferences::SetFloat(SHAKE_KEY, std::clamp(strength, 0.0f, 1.0f)); }
void MotionComfort::SetFlash(float strength) { platform::Preferences::SetFloat(FLASH_KEY, std::clamp(strength, 0.0f, 1.0f)); }

} // namespace ZAR
