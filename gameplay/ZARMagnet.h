#pragma once
// Pulls every object tagged magnetTag within magnetRange towards its own object at magnetSpeed units
// a game second, keeping their z. A range of 0 or less turns the pull off.
#include <string>
#include <vector>

#include "platform/Component.h"

namespace ZAR {

class ZARMagnet : public platform::Component {
    NR_COMPONENT(ZARMagnet, platform::Component)
public:
    float magnetRange = 2;
    float magnetSpeed = 1;
    std::string magnetTag = "Magnet";

    void Update() override;

private:
    std::vector<platform::GameObject*> scratch; // this frame's look-up only
};

} // namespace ZAR
