/*
 * Replaces the bounce with a lit state while keeping the release handling of RubberButton.
 */
#include "widgets/InfoButton.h"

#include "platform/Fields.h"

void InfoButton::Reflect(platform::TypeBuilder<InfoButton>&) {}

void InfoButton::OnMouseDown() {
    RubberButton::OnMouseDown();
    // Undoes the layer the base press has just shown.
    HideDownState();
}

void InfoButton::ZoomIn() {
    ShowDownState();
    Highlight();
    // Goes past ZoomOut, so the scale is never touched.
    Invoke("DoneZoomOut", kLitSeconds);
}

void InfoButton::DoneZoomOut() {
    if (ScreenButtonHandler* c = Controller()) c->HandleButtonClick(*this);
}
