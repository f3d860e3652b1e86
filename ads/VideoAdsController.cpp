/*
 * The empty ad slot keeps no state, so it reflects no fields.
 */
#include "ads/VideoAdsController.h"

void VideoAdsController::Reflect(platform::TypeBuilder<VideoAdsController>&) {}
