#pragma once
// The screen the application opens with: it settles the consent question where one is still open,
// counts 40 frames and loads "TitleScene" in the background, showing the load on its bar.
#include <memory>
#include <string>

#include "platform/Handle.h"
#include "platform/Sequence.h"
#include "screens/base/ScreenController.h"

namespace platform {
class SceneLoadOperation;
class UIImage;
class UISlider;
} // namespace platform

class FirstScreenController : public ScreenController {
    NR_COMPONENT(FirstScreenController, ScreenController)
public:
    static constexpr const char* kTitleScene = "TitleScene";

    int counter = 40;
    bool awaitingGDPRChoice = false;
    platform::Ref<platform::UISlider> progressBar;
    platform::Ref<platform::UIImage> progressImage;
    std::shared_ptr<platform::SceneLoadOperation> async;

    void Start() override;
    void Update() override;

    void OnGDPRChanged(std::string choice);
    // The consent dialog's sign that no choice will come (the question does not apply).
    void OnGDPRNotRequired();
    platform::Sequence LoadNextScene();

private:
    // No choice is coming although none was made: the dialog is gone or was never made.
    bool ConsentWaitIsOver() const;
};
