#pragma once
// One level of a picture-puzzle pack; textures are asset names. A plain serialisable record.
#include <cstdint>
#include <string>

namespace platform {
template <class T> class RecordBuilder;
}

struct SliderLevelPackData {
    std::string pictureTexture;
    std::string thumbnailTexture;
    std::string planeTexture;
    std::string containerTexture;
    std::string title;
    std::string credit;
    std::string note;
    int32_t levelNumber = 0;
    std::string link;

    static void Reflect(platform::RecordBuilder<SliderLevelPackData>& b);
};
