/*
 * Takes the banner's height off the screen's: 1000 less 150 gives 850, less 600 gives 500.
 */
#include "screens/LayoutTop.h"

#include <algorithm>

#include "ads/AdMobController.h"
#include "platform/render/Screen.h"

float LayoutTop() {
    const float h = static_cast<float>(platform::Screen::height());
    return std::max(h / 2, h - AdMobController::VisibleTopBannerHeight());
}
