#pragma once
// A screen of one scrolling list of buttons between a top and a bottom bar; it leads back to the
// world screen. The card-set screen lays itself out the same way under its own names.
#include <string>

#include "platform/Handle.h"
#include "screens/base/ScreenController.h"

class LevelSelectScreenController : public ScreenController {
    NR_COMPONENT(LevelSelectScreenController, ScreenController)
public:
    platform::ObjectRef cantPlayLevelDialog;
    static inline int32_t numberOfTimesThisScreenHasBeenVisited = 0;

    void Start() override;
    void Update() override;
    void HandleButtonClick(GenericButton& button) override;

    struct ListNames {
        const char* bottomBar;
        const char* topBar;
        const char* plane;
    };
    // The steps both list screens share: bars, plane and dialog placed, banner hidden, the visit
    // counted, the plane's buttons handed to the navigator. Returns the plane, or null without one.
    static platform::GameObject* LayOut(ScreenController& screen, const ListNames& names, int32_t& visits,
                                        const platform::ObjectRef& dialog);
    // Back keys and the back button: to the world screen directly; Home or Menu to the title.
    static void HandleBackKeys();
    static void HandleBackButton(const GenericButton& button);
};
