#pragma once
// What the ship and the enemies share when they are hit: placing an effect template at the pose the
// template itself holds, laying the shield flash over its owner, and showing a value on a bar.
#include <string_view>

#include "platform/GameObject.h"

namespace platform {
class Template;
}

namespace ZAR {

class HitEffects {
public:
    // A copy of the template at its own position and rotation (a shot sets them when it hits); null
    // when there is no template.
    static platform::GameObject* Place(const platform::Template* effect);
    // Parents the flash to its owner, turned to face the hit (hitZ + 180 degrees) and 0.2 in front.
    static void LayFlash(platform::GameObject& flash, platform::Transform& owner, float hitZ);
    // Samples the bar's state at the fraction value / max of its length (empty for max <= 0).
    static void SampleBar(platform::Transform* bar, std::string_view state, float value, float max);
};

} // namespace ZAR
