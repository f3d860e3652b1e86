/*
 * Writes load progress to whichever widgets are set; a progress of 0.5 gives the bar 60 and the
 * image 0.6.
 */
#include "screens/SceneProgress.h"

#include "platform/render/UIImage.h"
#include "platform/render/UISlider.h"

void ShowSceneProgress(float progress, const platform::Ref<platform::UISlider>& bar, const platform::Ref<platform::UIImage>& image) {
    if (platform::UISlider* s = bar.Get()) s->SetValue(progress * 100 + 10);
    if (platform::UIImage* i = image.Get()) i->fillAmount = progress + 0.1f;
}
