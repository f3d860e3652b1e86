#pragma once
// "TitleScene": where the game starts after the first screen and where every back or home leads. It
// shows the best score, lays the title, the button panel and the corner icons out against the
// screen's edges on every size change, starts play, help, info and quit, hands the game-service
// buttons to the surviving services manager, asks for a cross-promotion and slides its popup up,
// and keeps the banner on top.
#include <cstdint>
#include <string>

#include "platform/Handle.h"
#include "screens/base/ScreenController.h"

class HelpBoardController;
class InfoBoardController;
class TitleBoardController;
class YesNoDialogController;

class TitleScreenController : public ScreenController {
    NR_COMPONENT(TitleScreenController, ScreenController)
public:
    static constexpr const char* kLoadGameQuestion =
        "You have previously\nsaved a puzzle in progress.\n\nDo you want to\ncontinue the puzzle?";
    static constexpr float kPromoRiseSeconds = 3.2f;
    static constexpr float kPromoStartBelow = 30.0f;
    static constexpr float kMoreAppsFlagDelay = 1.0f;

    platform::Ref<YesNoDialogController> yesNoDialogController;
    platform::ObjectRef loginGameServiceButton;
    platform::ObjectRef leaderboardButton;
    platform::ObjectRef achievementButton;
    platform::ObjectRef cantLoginToGameServiceslDialog;
    platform::ObjectRef moreGamesButton;
    platform::ObjectRef signupButton;
    platform::Ref<InfoBoardController> infoBoardController;
    platform::Ref<HelpBoardController> helpBoardController;
    platform::Ref<TitleBoardController> titleBoardController;
    int32_t lastScreenWidth = 0;
    int32_t lastScreenHeight = 0;
    float laidOutTop = 0; // the top edge (pixels) of the last layout: below a top banner
    static bool isMoreAppDialogOpen;

    // The caption under the title: "HIGH SCORE:" and the score as a 32-bit float in general form.
    static std::string HighScoreCaption(int32_t bestScore);

    void Awake() override;
    void Start() override;
    void Update() override;
    void HandleButtonClick(GenericButton& button) override;
    void AdjustPosition();

    void ShowHelpBoard();
    void ShowInfoBoard();
    void HideHelpBoard();
    void HideInfoBoard();
    void GotoMainMenu();
    void OnPromoImageLoaded(const PromoImage& texture) override;
    void OnGDPRChanged(std::string choice);
    void YesNoDialogClosed();
    void PromptToLoadGame();
    void OnGameServicesSignInFailed();
    void OnMoreAppsCached(std::string location);
    void OnMoreAppsOpened(std::string location);
    void OnMoreAppsDismissed(std::string location);
    void TurnOffMoreAppDialogOpenFlag();
    void Quit();

    // Clicks are ignored while an overlay is open.
    bool IgnoresClicks();

private:
    void ShowGameServiceButtons();
    bool BoardShown() const;
    // Keys and pads follow the board: its button, or the screen's own first one.
    void FocusBoardButton(platform::Component* board, const char* name);
};
