#pragma once
// The bar and fill image of the first and loading screens: 10 before the load makes progress, load
// progress x 100 + 10 afterwards (the image: progress + 0.1).
#include "platform/Handle.h"

namespace platform {
class UIImage;
class UISlider;
} // namespace platform

void ShowSceneProgress(float progress, const platform::Ref<platform::UISlider>& bar, const platform::Ref<platform::UIImage>& image);
