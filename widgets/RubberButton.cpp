/*
 * Drives the bounce as a chain of delayed messages: ZoomIn, ZoomOut, DoneZoomOut, each scheduling
 * the next by its registered name.
 */
#include "widgets/RubberButton.h"

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/tween/Tween.h"

using namespace platform;

void RubberButton::Reflect(TypeBuilder<RubberButton>& b) {
    b.Field<&RubberButton::mDelay>()
        .Message<&RubberButton::ZoomIn>("ZoomIn")
        .Message<&RubberButton::ZoomOut>("ZoomOut")
        .Message<&RubberButton::DoneZoomOut>("DoneZoomOut");
}

void RubberButton::Start() {
    GenericButton::Start();
    // Must be read before the first bounce, which scales from it and returns to it.
    mOriginalScale = transform().localScale();
}

void RubberButton::OnMouseUp() {
    Log::Info("RubberButton::OnMouseUp");
    if (PassThroughPlane* plane = ContainerPlane()) plane->MouseUpFromButton();
    // Sent at every release, before the click is judged, so the handler cannot take it as proof of
    // a click.
    if (ScreenButtonHandler* c = Controller()) c->HandleButtonPreClick(*this);
    mIsClicked = IsValidClick();
    Log::Info("RubberButton::OnMouseUp mIsClicked=", mIsClicked);
    if (mIsClicked) {
        // With the default delay ZoomIn runs at 0.1 s, ZoomOut at 0.15 s and DoneZoomOut at 0.2 s.
        Invoke("ZoomIn", mDelay);
        PlayClickSound();
    }
}

void RubberButton::HandleKeyDownFromNonTouch() {
    if (PassThroughPlane* plane = ContainerPlane()) plane->MouseUpFromButton();
    if (ScreenButtonHandler* c = Controller()) c->HandleButtonPreClick(*this);
    // A key press has no movement to judge, so the bounce starts without IsValidClick.
    Invoke("ZoomIn", mDelay);
    PlayClickSound();
}

void RubberButton::ZoomIn() {
    Tween::ScaleTo(gameObject(), {kZoomFactor * mOriginalScale.x, kZoomFactor * mOriginalScale.y, 1}, {.time = kZoomSeconds});
    Invoke("ZoomOut", kZoomSeconds);
}

void RubberButton::ZoomOut() {
    Tween::ScaleTo(gameObject(), mOriginalScale, {.time = kZoomSeconds});
    Invoke("DoneZoomOut", kZoomSeconds);
}
