#pragma once
// A picture-puzzle level as set in a scene; textures are asset names. Plain values, no behaviour.
#include <string>

#include "platform/Component.h"

class SliderLevel : public platform::Component {
    NR_COMPONENT(SliderLevel, platform::Component)
public:
    std::string pictureTexture;
    std::string planeTexture;
    std::string containerTexture;
    std::string title;
    std::string credit;
    std::string note;
};
