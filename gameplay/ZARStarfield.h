#pragma once
// Scatters starCount copies of starObject once, before its first frame, over a fieldWidth x
// fieldHeight rectangle centred on the world origin, each of one random size, at the starfield's depth
// plus offsetZ, and keeps them as its children. starCount counts down to 0 while creating.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/TemplateRef.h"

namespace ZAR {

class ZARStarfield : public platform::Component {
    NR_COMPONENT(ZARStarfield, platform::Component)
public:
    float fieldWidth = 10, fieldHeight = 10;
    platform::Vec2 starSizeRange{0.1f, 1};
    int starCount = 100;
    platform::TemplateRef starObject;
    float offsetZ = 0;

    void Start() override;
};

} // namespace ZAR
