/*
 * Describes the picture-puzzle level types to the platform field by field and looks up a pack
 * entry by its level number. A pack lists its vector of records, and each record lists its own
 * members in turn.
 */
#include "progress/SliderLevelPack.h"

#include <algorithm>

#include "platform/Fields.h"
#include "progress/SliderLevel.h"

// Linear search by the stored number, not by position: with entries numbered 3 and 1, asking for 1
// gives the second. An empty pack gives null.
const SliderLevelPackData* SliderLevelPack::GetLevelPackDataForLevelNumber(int levelNo) const {
    auto it = std::find_if(levels.begin(), levels.end(),
                           [levelNo](const SliderLevelPackData& d) { return d.levelNumber == levelNo; });
    return it == levels.end() ? nullptr : &*it;
}

void SliderLevelPackData::Reflect(platform::RecordBuilder<SliderLevelPackData>& b) {
    b.Field<&SliderLevelPackData::pictureTexture>()
        .Field<&SliderLevelPackData::thumbnailTexture>()
        .Field<&SliderLevelPackData::planeTexture>()
        .Field<&SliderLevelPackData::containerTexture>()
        .Field<&SliderLevelPackData::title>()
        .Field<&SliderLevelPackData::credit>()
        .Field<&SliderLevelPackData::note>()
        .Field<&SliderLevelPackData::levelNumber>()
        .Field<&SliderLevelPackData::link>();
}

void SliderLevelPack::Reflect(platform::TypeBuilder<SliderLevelPack>& b) { b.Field<&SliderLevelPack::levels>(); }

// The same texts and textures as a pack record, without thumbnail, number and link.
void SliderLevel::Reflect(platform::TypeBuilder<SliderLevel>& b) {
    b.Field<&SliderLevel::pictureTexture>()
        .Field<&SliderLevel::planeTexture>()
        .Field<&SliderLevel::containerTexture>()
        .Field<&SliderLevel::title>()
        .Field<&SliderLevel::credit>()
        .Field<&SliderLevel::note>();
}
