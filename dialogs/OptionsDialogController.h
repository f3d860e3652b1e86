#pragma once
// The game screen's options: the sound and music switches, close, restart the level and quit to the
// title. While it is shown the game clock stands still; closing it restores the time scale taken
// before its first frame and raises the unpause event.
#include "dialogs/GenericDialogController.h"
#include "platform/Handle.h"

class ToggleButton;

class OptionsDialogController : public GenericDialogController {
    NR_COMPONENT(OptionsDialogController, GenericDialogController)
public:
    platform::Ref<ToggleButton> mSoundToggle;
    platform::Ref<ToggleButton> mMusicToggle;
    platform::ObjectRef mTurnOnMusicButton;
    platform::ObjectRef mTurnOffMusicButton;
    platform::ObjectRef mBgrParticleAnimationButton;

    void Awake() override;
    void Start() override;
    // Enter does not dismiss it; the game screen's keys open and close it.
    void Update() override {}

    virtual void Show(bool shouldShow);
    void Show(bool shouldShow, bool) override { Show(shouldShow); }
    void TurnOnSound(bool on);
    void TurnOnMusic(bool on);
    void TriggerUnpause();

    void HandleButtonPreClick(GenericButton& button) override;
    void HandleButtonClick(GenericButton& button) override;

protected:
    void OnBack() override { Show(false); }

private:
    ToggleButton* Toggle(platform::Ref<ToggleButton>& field, const char* childName);
};
