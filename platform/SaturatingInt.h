#pragma once
// Float-to-int conversion of values that may be out of range (designer data, far-flung positions):
// a plain cast is undefined there, so the result saturates at the int limits and NaN becomes 0.
#include <cmath>
#include <limits>

namespace platform {

inline int SaturatingInt(double v) {
    if (std::isnan(v)) return 0;
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

} // namespace platform
