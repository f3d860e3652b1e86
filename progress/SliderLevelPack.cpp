#include "progress/SliderLevelPack.h"

#include <algorithm>

#include "platform/Fields.h"
#include "progress/SliderLevel.h"

const SliderLevelPackData* SliderLevelPack::GetLevelPackDataForLevelNumber(int levelNo) const {
    auto it = std::find_if(levels.begin(), levels.end(),
                           [levelNo](const SliderLevelPackData& d) { return d.levelNumber == levelNo; });
    return it == levels.end() ? nullptr : &*it;
}

void SliderLevelPackData::Reflect(platform::RecordBuilder<SliderLevelPackData>& b) {
    b.Field<&SliderLevelPackData::pictureTexture>("pictureTexture")
        .Field<&SliderLevelPackData::thumbnailTexture>("thumbnailTexture")
        .Field<&SliderLevelPackData::planeTexture>("planeTexture")
        .Field<&SliderLevelPackData::containerTexture>("containerTexture")
        .Field<&SliderLevelPackData::title>("title")
        .Field<&SliderLevelPackData::credit>("credit")
        .Field<&SliderLevelPackData::note>("note")
        .Field<&SliderLevelPackData::levelNumber>("levelNumber")
        .Field<&SliderLevelPackData::link>("link");
}

void SliderLevelPack::Reflect(platform::TypeBuilder<SliderLevelPack>& b) { b.Field<&SliderLevelPack::levels>("levels"); }

void SliderLevel::Reflect(platform::TypeBuilder<SliderLevel>& b) {
    b.Field<&SliderLevel::pictureTexture>("pictureTexture")
        .Field<&SliderLevel::planeTexture>("planeTexture")
        .Field<&SliderLevel::containerTexture>("containerTexture")
        .Field<&SliderLevel::title>("title")
        .Field<&SliderLevel::credit>("credit")
        .Field<&SliderLevel::note>("note");
}
