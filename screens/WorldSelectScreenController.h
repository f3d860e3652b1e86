#pragma once
// The world screen: the level buttons on the world plane between its top and bottom bars, paged by
// the anchors tagged "Item"; it hands the level buttons the level-locked dialog, asks for a
// full-screen ad on some visits, moves the keyboard focus from the back and home buttons onto the
// page's level buttons, and carries the rewarded-video offer that earns carrots.
#include <string>
#include <vector>

#include "platform/Handle.h"
#include "screens/base/ScreenController.h"
#include "widgets/WorldButton.h"

class GenericDialogController;
class ScrollingPlane;
class SwipingPlane;
class YesNoDialogController;

class WorldSelectScreenController : public ScreenController {
    NR_COMPONENT(WorldSelectScreenController, ScreenController)
public:
    static constexpr int kVisitsPerAd = 4;
    static constexpr int kAlwaysAdLevel = 12;
    static constexpr int kMaxAnchors = 99;
    static constexpr const char* kVideoQuestion = "Watch video and\nearn 25 carrots?";

    platform::ObjectRef cantPlayLevelDialog;
    static inline int32_t numberOfTimesThisScreenHasBeenVisited = 0;
    int32_t pageCount = 0;
    platform::Ref<SwipingPlane> swipingPlane;
    platform::Ref<GenericDialogController> messageDialog;
    platform::Ref<YesNoDialogController> yesNoDialogController;
    // The level buttons ignore presses while it is set; they keep it (they lie below the screens).
    static inline bool& isVideoPlaying = WorldButton::isVideoPlaying;
    platform::ObjectRef worldScrollingPanelTopBar;
    std::vector<platform::ObjectRef> levelButtons;
    platform::ObjectRef headerText;
    platform::Ref<ScrollingPlane> worldScrollingPanel;
    int32_t activePageNumber = 1;

    void Awake() override;
    void Start() override;
    void Update() override;

    void HandleButtonClick(GenericButton& button) override;
    bool HandleTabbingLeft(GenericButton& button) override;
    bool HandleTabbingRight(GenericButton& button) override;
    bool HandleTabbingUp(GenericButton& button) override;
    bool HandleTabbingDown(GenericButton& button) override;

    void ShowLevelSelectSectionAds();
    void GotoPage(int pageNumber);
    GenericButton* GetLevelButton(int levelNumber) const;
    void PromptToWatchVideo();
    void OnVideoStarted();
    void OnVideoFinished(bool adWasShown);
    void OnV4VCResult(bool success, const std::string& name, int amount);
    void CantPlayLevelDialogClosed(int) {}
    void YesNoDialogClosed() {}
    void CoinsEarnedDialogClosed() {}
    void ShowMessageDialog() {}
    void OnCountingCompleted() {}

    // The level button a focus move from the back or home button lands on, by page (1, 2, other) and
    // move; its name is a level number, which may be past the last level.
    enum class Move { Left, Right, Up, Down };
    static int FocusTarget(int page, Move move);

private:
    bool MoveFocus(GenericButton& from, Move move);
    // Keys move the focus over the level buttons: the plane follows it to the focused button's page.
    void FollowFocus();
    void ShowPage(int itemIndex);
    platform::Ref<GenericButton> lastFocus;
};
