#pragma once
// A hop that shows for a few frames and then loads the level-select scene directly.
#include "screens/base/ScreenController.h"

class LoadingLevelSelectorScreenController : public ScreenController {
    NR_COMPONENT(LoadingLevelSelectorScreenController, ScreenController)
public:
    int32_t counter = 4;

    void Start() override;
    void Update() override;
};
