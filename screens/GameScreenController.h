#pragma once
// The screen around a level in "GameScene". The game controller plays the waves; this screen takes
// part in the start-up barrier, pauses and resumes play through the time scale (F1, F2, the pause
// events, focus loss), opens and closes the options (Escape, Menu, Home, pad B), shows the
// end-of-level dialog 3 s after a win and marks the level beaten, asks for the paced full-screen ads
// after a result or a boss, shows the one-time tutorials and leaves through its buttons.
#include <cstdint>
#include <string>

#include "platform/Handle.h"
#include "platform/TemplateRef.h"
#include "screens/base/ScreenController.h"

class EndLevelDialogController;
class GenericDialogController;
class LostLevelDialogController;
class OptionsDialogController;
class TutorialDialogsController;
class YesNoDialogController;

class GameScreenController : public ScreenController {
    NR_COMPONENT(GameScreenController, ScreenController)
public:
    static constexpr float kWinDialogDelay = 3.0f;
    static constexpr float kAdAfterWinDelay = 1.0f;
    static constexpr float kAdAfterLossDelay = 1.0f;
    static constexpr float kAdAfterBossDelay = 3.25f;
    static constexpr float kTvCameraGrowth = 0.6f;
    static constexpr const char* kTutorialKeyPrefix = "hasSeenTutorial_";

    platform::Ref<YesNoDialogController> yesNoDialogController;
    platform::ObjectRef unpauseButton;
    platform::ObjectRef gameOverScreen;
    platform::ObjectRef pausedText;
    platform::Ref<TutorialDialogsController> tutorialDialogController;
    platform::Ref<LostLevelDialogController> lostLevelDialogController;
    platform::Ref<EndLevelDialogController> endLevelDialogController;
    platform::Ref<OptionsDialogController> optionsDialogController;
    static int32_t mNumberOfLoses;

    // Names given to the dialogs made from the templates below.
    std::string endLevelDialogName = "EndLevelDialog";
    std::string lostLevelDialogName = "LostLevelDialog";
    // Made from these when the scene holds no such dialog (none when unset or missing).
    platform::TemplateRef endLevelDialogTemplate;
    platform::TemplateRef lostLevelDialogTemplate;
    // Seconds after a loss before the lost-level dialog; below 0 it is left to whoever calls
    // ShowGameLostScreen.
    float lostScreenDelay = -1;
    // The tutorial page the "HelpButton" shows.
    std::string helpTutorialSection = "Controls";

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

    void Pause();
    void Unpause();
    void OnUnpauseButtonClicked();
    void ShowTutorial(std::string sectionName);
    void ShowOneTimeOnlyTutorial(std::string sectionName);
    // The page that tells how to play (helpTutorialSection), from the HUD or the options.
    void ShowHelpTutorial();
    void ShowGameWinScreen();
    void ShowGameLostScreen();
    void HideKeypadButtons();
    void HandleButtonClick(GenericButton& button) override;
    void YesNoDialogClosed();
    void OnExitButtonClicked();
    void OnAdColonyVideoFinished(bool isFinished) override;
    void QuitCalledFromOptionDialog() {}
    void GameInitialize() {}
    void OnGameWinScreenClosed() {}

    // The event handlers.
    void GameStart();
    void GamePause();
    void GameUnpause();
    void GameOverWin();
    void GameOverLost();
    void BossDefeat();
    void OnMonoStartedEvent(platform::GameObject* obj);

    static std::string TutorialKey(const std::string& sectionName) { return kTutorialKeyPrefix + sectionName; }

private:
    void AttachHandlers();
    void DetachHandlers();
    void HideOptionsDialog();
    void FindDialogs();
    void MakeMissingDialogs();
    void RescheduleInterstitial(float seconds);
    bool ResultDialogVisible() const;
    bool handlersAttached = false;
};
