#pragma once
// The ordered waves of a level (designer list). Lives on a scene object of the level; the game
// controller holds a reference to it.
#include <vector>

#include "gameplay/WaveGameObject.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace ZAR {

class ZARWaves : public platform::Component {
    NR_COMPONENT(ZARWaves, platform::Component)
public:
    std::vector<platform::Ref<Types::WaveGameObject>> waves;

    int Count() const { return static_cast<int>(waves.size()); }
    // The wave at index, or null when the index is outside the list or the entry is gone.
    Types::WaveGameObject* At(int index) const;
};

} // namespace ZAR
