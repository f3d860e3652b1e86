#pragma once
// One thing collecting an item does: the named message functionName with functionParameter, sent
// functionDelay game seconds after collection to the object tagged functionTargetTag. A plain record
// inside ZARItem; the default adds 100 points at the game controller.
#include <string>

namespace platform {
template <class T> class RecordBuilder;
}

namespace ZAR::Types {

struct ItemFunction {
    std::string functionName = "AddScore";
    float functionParameter = 100;
    std::string functionTargetTag = "GameController";
    float functionDelay = 0;

    static void Reflect(platform::RecordBuilder<ItemFunction>& b); // in ZARItem.cpp
};

} // namespace ZAR::Types
