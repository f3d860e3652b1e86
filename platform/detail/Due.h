#pragma once
#include <algorithm>
#include <cmath>

namespace platform::detail {

// Waits end within a hair of their due time: float clocks cannot hit every sum exactly.
inline bool Due(float now, float until) { return now >= until - 1e-5f * std::max(1.0f, std::fabs(until)); }

} // namespace platform::detail
