#pragma once
// A marker on a waypoint object: movers arriving there wait Delay game seconds before heading on.
#include "platform/Component.h"

class DelayWaypoint : public platform::Component {
    NR_COMPONENT(DelayWaypoint, platform::Component)
public:
    float Delay = 0;
};
