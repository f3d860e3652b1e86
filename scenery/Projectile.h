#pragma once
// A marker with no behaviour, kept so the objects that carry it load.
#include "platform/Component.h"

class Projectile : public platform::Component {
    NR_COMPONENT(Projectile, platform::Component)
};
