/*
 * The listener base has no data, so it reflects no fields.
 */
#include "ads/RewardAdListener.h"

void RewardAdListener::Reflect(platform::TypeBuilder<RewardAdListener>&) {}
