#pragma once
// Data only: a wish list and a list of waves, for demo scenes.
#include <string>
#include <vector>

#include "gameplay/WaveGameObject.h"
#include "platform/Component.h"

class DemoBehaviour : public platform::Component {
    NR_COMPONENT(DemoBehaviour, platform::Component)
public:
    std::vector<std::string> wishlist;
    std::vector<platform::Ref<ZAR::Types::WaveGameObject>> points;

    DemoBehaviour() { points.reserve(1); }
    DemoBehaviour(const DemoBehaviour& other) = default;
};
