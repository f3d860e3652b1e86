#pragma once
// The title's sliding board: the corner icons (quit, music, sound, info, help) along the top edge and
// the difficulty buttons; the help and info boards slide in its place.
#include <cstdint>

#include "platform/Handle.h"
#include "platform/Math.h"
#include "screens/base/ScreenController.h"

namespace platform {
class Camera;
}
class TitleScreenController;

class TitleBoardController : public ScreenController {
    NR_COMPONENT(TitleBoardController, ScreenController)
public:
    platform::Ref<TitleScreenController> screenController;
    platform::Ref<platform::Camera> activeCamera;
    platform::ObjectRef moreGamesButton;
    platform::ObjectRef quitButton;
    float quitButtonWidth = 0;
    float quitButtonHeight = 0;
    int32_t lastScreenWidth = 0;
    int32_t lastScreenHeight = 0;
    float laidOutTop = 0; // the top edge (pixels) of the last layout: below a top banner
    platform::Vec3 cameraOriginalPosition;

    void Awake() override;
    void Start() override { ShowWithoutTween(); }
    void Update() override;
    void Show();
    void Hide();
    void ShowWithoutTween();
    void UpdateButtons();
    void AdjustPosition();
    // Where AdjustPosition lays the icon row on this camera, in world units: the centre line of the row,
    // the right edge it works leftwards from, and the row's left and bottom edges.
    struct IconRow {
        float y, right, left, bottom;
    };
    IconRow IconRowOn(const platform::Camera& cam) const;
    void HandleButtonClick(GenericButton& button) override;
};
