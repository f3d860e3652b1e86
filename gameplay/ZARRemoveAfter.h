#pragma once
// Removes its object once its lifetime (game seconds) has run out and the object has either left
// every camera's view at least once or draws nothing itself; an object that stays on screen is
// never removed. For effects (a root without a renderer) and enemies that fly off. Lives with its object.
#include "platform/Component.h"

namespace ZAR {

class ZARRemoveAfter : public platform::Component {
    NR_COMPONENT(ZARRemoveAfter, platform::Component)
public:
    float removeAfter = 1;         // counts down
    bool hasBecameInvisible = false; // stays set once the object has left the view
    bool hasRenderer = false;      // set before the first frame

    void Start() override;
    void Update() override;
    void OnBecameInvisible() override;
};

} // namespace ZAR
