#pragma once
// The title screen until the real one arrives: three buttons, "PlayButton" (into "GameScene" through
// "LoadingScene"), "ConsentButton" (the consent question again) and "QuitButton", reachable by touch,
// mouse, keys, pad and remote. Back, like Quit, asks before quitting, with the yes/no dialog made from
// quitDialogTemplate.
#include "platform/Handle.h"
#include "platform/TemplateRef.h"
#include "dialogs/YesNoDialogController.h"
#include "platform/audio/AudioClipRef.h"
#include "screens/base/ScreenController.h"


class PlainTitleScreenController : public ScreenController {
    NR_COMPONENT(PlainTitleScreenController, ScreenController)
public:
    static constexpr const char* kQuitQuestion = "Leave Nova Raider?";

    platform::TemplateRef quitDialogTemplate{std::string("YesNoDialog")};
    std::string playSceneName = "GameScene";
    platform::AudioClipRef dialogCloseSound;

    void Awake() override;
    void Start() override;
    void Update() override;
    void HandleButtonClick(GenericButton& button) override;
    // The quit dialog's answer (its dialog-closed message).
    void DialogClosed(float parameter);
    void AskToQuit();
    YesNoDialogController* QuitDialog() const { return quitDialog.Get(); }

private:
    bool IgnoresInput() const;
    platform::Ref<YesNoDialogController> quitDialog;
};
