#pragma once
// Drops `rockTemplate` from above the view every `interval` game seconds, at most `maxRocks` at once
// (counted by the tag "Rock"), each falling at a speed in [minSpeed, maxSpeed] and spinning.
#include "platform/Component.h"
#include "platform/Sequence.h"
#include "platform/TemplateRef.h"

class DemoDropper : public platform::Component {
    NR_COMPONENT(DemoDropper, platform::Component)
public:
    platform::TemplateRef rockTemplate;
    float interval = 0.7f;
    int maxRocks = 10;
    float minSpeed = 1.5f, maxSpeed = 3.5f;
    float halfWidth = 7;
    int dropped = 0;

    void Start() override;
    platform::Sequence Drop();
};
