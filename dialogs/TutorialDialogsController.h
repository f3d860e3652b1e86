#pragma once
// The tutorial: one dialog whose direct children are its pages; the game screen shows it on one page
// by name, which pauses play. A tap (after a second, or from the second tap ever), a close button,
// Escape, Enter or moving on to the options closes it; every way out but the options resumes play.
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/GenericDialogController.h"
#include "platform/Handle.h"

class TutorialDialogsController : public GenericDialogController {
    NR_COMPONENT(TutorialDialogsController, GenericDialogController)
public:
    static constexpr float kTapGraceSeconds = 1.0f;

    std::vector<platform::ObjectRef> pages;
    float timeWhenShown = 0;
    int mouseClickCount = 0;
    platform::ObjectRef optionsDialog;
    int64_t hiddenFrame = -1; // frame of the last Hide, so one Escape does not also open the options

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnMouseUp() override;
    void OnTriggerEnter(platform::Collider3D& other) override;
    void OnDisable() override;

    void Show(bool shouldShow, bool shouldAdjustPosition, const std::string& pageName);
    void Show(bool shouldShow, bool shouldAdjustPosition) override { Show(shouldShow, shouldAdjustPosition, ""); }
    void Hide();

    void HandleButtonPreClick(GenericButton& button) override;
    void HandleButtonClick(GenericButton& button) override;

protected:
    void OnBack() override { Hide(); }
};
