#pragma once
// A marker with no behaviour, kept so the objects that carry it load.
#include "platform/Component.h"

class DisableSystemUI : public platform::Component {
    NR_COMPONENT(DisableSystemUI, platform::Component)
};
