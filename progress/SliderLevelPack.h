#pragma once
// A pack of picture-puzzle levels as set in a scene.
#include <vector>

#include "progress/SliderLevelPackData.h"

class SliderLevelPack {
public:
    std::vector<SliderLevelPackData> levels;

    // The first entry whose levelNumber is levelNo, or null. Valid while levels is not changed.
    const SliderLevelPackData* GetLevelPackDataForLevelNumber(int levelNo) const;
};
