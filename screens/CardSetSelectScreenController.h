#pragma once
// The card-set screen: a scrolling list of card-set buttons and the random-order switch; it leads
// back to the world screen.
#include "platform/Handle.h"
#include "screens/base/ScreenController.h"

class CardSetSelectScreenController : public ScreenController {
    NR_COMPONENT(CardSetSelectScreenController, ScreenController)
public:
    static constexpr const char* kRandomKey = "shouldDoRandomAlgorithm";

    platform::ObjectRef cantPlayLevelDialog;
    static inline int32_t numberOfTimesThisScreenHasBeenVisited = 0;

    void Start() override;
    void Update() override;
    void HandleButtonClick(GenericButton& button) override;
};
