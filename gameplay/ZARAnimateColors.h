#pragma once
// Steps through colorList, changeTime game seconds a colour, and fades its object's text and sprite
// towards the current one (linear, changeSpeed x frame time a frame); isPaused holds the colour
// exactly. On the object "Background" its colour index is part of the saved run. An empty list
// animates nothing; an index outside the list (a run saved with another list) wraps into it.
#include <vector>

#include "gameplay/SavedRunPart.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace ZAR {

class ZARAnimateColors : public platform::Component, public SavedRunPart {
    NR_COMPONENT(ZARAnimateColors, platform::Component)
public:
    std::vector<platform::Color> colorList;
    int colorIndex = 0;
    float changeTime = 1; // 0 or less keeps the current colour
    float changeTimeCount = 0;
    float changeSpeed = 1;
    bool isPaused = false;
    bool isLooping = true;

    void Start() override;
    void Update() override;
    void SetColor();

    const char* RunKeyWord() const override { return "backgroundColor"; }
    int32_t RunValue() const override { return colorIndex; }
    void RestoreRun(int32_t value) override;

private:
    const platform::Color* Target();
};

} // namespace ZAR
