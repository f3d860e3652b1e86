#pragma once
// One subscription to the end-of-level dialog's closed event, kept on the subscriber's object: when
// that object goes (a scene change, or the engine ending), the subscription leaves the static event
// with it, so the event never calls into a component that no longer exists.
#include <cstdint>

#include "platform/Component.h"

class DialogClosedSubscription : public platform::Component {
    NR_COMPONENT(DialogClosedSubscription, platform::Component)
public:
    uint64_t token = 0;
    ~DialogClosedSubscription() override;
    void OnDestroy() override;
};
