#include "progress/SliderLevelPack.h"

#include <algorithm>

const SliderLevelPackData* SliderLevelPack::GetLevelPackDataForLevelNumber(int levelNo) const {
    auto it = std::find_if(levels.begin(), levels.end(),
                           [levelNo](const SliderLevelPackData& d) { return d.levelNumber == levelNo; });
    return it == levels.end() ? nullptr : &*it;
}
