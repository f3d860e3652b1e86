#pragma once
// The carrots (the stored coin balance) as the level sees them: "AddCarrots" from carrot pick-ups
// adds to the balance and shows it on counterObject's child "Text". On the game controller's object.
#include "platform/Component.h"
#include "platform/Handle.h"

namespace ZAR {

class ZARCarrots : public platform::Component {
    NR_COMPONENT(ZARCarrots, platform::Component)
public:
    platform::ObjectRef counterObject;
    int collected = 0; // in this run

    void Start() override;
    void AddCarrots(int count);

private:
    void Show() const;
};

} // namespace ZAR
