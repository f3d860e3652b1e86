#pragma once
// The demo's frame: paces the game to `frameRate` frames a second while it lives (the previous target
// comes back when it goes) and letterboxes every camera to `aspect` whenever the screen changes shape.
#include "platform/Component.h"

class DemoStage : public platform::Component {
    NR_COMPONENT(DemoStage, platform::Component)
public:
    float aspect = 16.0f / 9.0f;
    int frameRate = 60;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Fit();
    int previousRate = -1;
    int seenChanges = -1;
    int seenCameras = -1;
};
