#pragma once
// The base of every dialog: a panel that lies hidden in the scene and is shown over the screen when asked,
// popping up (rotation and scale over 0.5 s) or sliding in (0.25 s, elastic, on real time). Its buttons
// report to it; a click sends the dialog-closed message to the screen. Keeps the shared record of which
// dialog is on screen (the navigators read it), dismisses itself on Enter when it has no navigator of its
// own, and leaves on Back. A dialog does not run the screen set-up of ScreenController (camera, music, ads).
#include <cstdint>
#include <string>

#include "dialogs/DialogClosedTouchFunction.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "screens/base/ScreenController.h"
#include "widgets/DialogVisibility.h"

namespace platform {
class GameObject;
class StyledText;
} // namespace platform

class GenericDialogController : public ScreenController {
    NR_COMPONENT(GenericDialogController, ScreenController)
public:
    static constexpr float kPopSeconds = 0.5f;
    static constexpr float kSlideInSeconds = 0.25f;
    static constexpr float kSlideOutSeconds = 3.5f;

    platform::Ref<platform::StyledText> textField;
    platform::ObjectRef mContinueButton;
    bool isVisible = false;
    // The shared record (kept below the dialogs, in widgets/DialogVisibility.h, for the navigators).
    static inline bool& isDialogVisible = DialogVisibility::isDialogVisible;
    bool hasButtonController = false;
    static inline platform::Ref<ScreenButtonHandler>& currentlyVisibleDialog = DialogVisibility::currentlyVisibleDialog;
    platform::Vec3 originalScaling{1, 1, 1};
    platform::Vec3 transformOriginalPosition;
    DialogClosedTouchFunction dialogClosedFunction;
    bool useSlidingAnimation = false;

    // The dialog recorded as shown last, or null once it is gone.
    static GenericDialogController* CurrentlyVisibleDialog();
    // Back (Escape) was taken by a dialog in this frame: the screen under it leaves it alone.
    static bool BackTakenThisFrame();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    virtual void onShowingAnimationCompleted() {}
    virtual void Show(bool shouldShow, bool shouldAdjustPosition);
    void ShowWithoutAnimation(bool shouldShow, platform::GameObject* target);
    void HideWithoutAnimation() { ShowWithoutAnimation(false, nullptr); }
    void SlideToShow();
    void SlideToHide();
    void SetText(const std::string& text);
    bool IsVisible() const { return isVisible; }
    void SetDialogVisibleFlags(bool shouldShow);
    static void DismissCurrentlyVisibleDialog();

    void HandleButtonPreClick(GenericButton& button) override;
    void HandleButtonClick(GenericButton& button) override;

protected:
    // Back on the shown dialog: hides it without an answer. The yes/no dialog answers No instead.
    virtual void OnBack();
    void SendDialogClosed();

private:
    static inline int64_t backFrame = -1;
    void SwitchRenderers(platform::GameObject& target, bool on);
};
