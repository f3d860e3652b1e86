#pragma once
// A pack of picture-puzzle levels as set in a scene.
#include <vector>

#include "platform/Component.h"
#include "progress/SliderLevelPackData.h"

class SliderLevelPack : public platform::Component {
    NR_COMPONENT(SliderLevelPack, platform::Component)
public:
    std::vector<SliderLevelPackData> levels;

    // The first entry whose levelNumber is levelNo, or null. Valid while levels is not changed.
    const SliderLevelPackData* GetLevelPackDataForLevelNumber(int levelNo) const;
};
