#pragma once
// One sprite animation as data: its frames in order, the time each shows (milliseconds) and whether
// it loops. A sprite animator plays it.
#include <vector>

#include "platform/Fields.h"
#include "platform/render/SpriteRef.h"

struct SpriteFrameAnimation {
    bool loop = false;
    float frameDuration = 15;
    std::vector<platform::SpriteRef> frames;

    static void Reflect(platform::RecordBuilder<SpriteFrameAnimation>& b) {
        b.Field<&SpriteFrameAnimation::loop>()
            .Field<&SpriteFrameAnimation::frameDuration>()
            .Field<&SpriteFrameAnimation::frames>();
    }
};
