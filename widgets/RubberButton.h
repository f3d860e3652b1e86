#pragma once
// A button that gives a little rubber bounce after a valid release: it grows by 5 % and shrinks back,
// then DoneZoomOut runs, 0.2 s after the release with the default delay. Subclasses act there.
#include "platform/Math.h"
#include "widgets/GenericButton.h"

class RubberButton : public GenericButton {
    NR_COMPONENT(RubberButton, GenericButton)
public:
    static constexpr float kZoomSeconds = 0.05f;
    static constexpr float kZoomFactor = 1.05f;

    float mDelay = 0.1f; // between a valid release and the start of the bounce
    platform::Vec3 mOriginalScale{1, 1, 1};

    void Start() override;
    void OnMouseUp() override;
    void HandleKeyDownFromNonTouch() override;
    virtual void ZoomIn();
    virtual void ZoomOut();
    virtual void DoneZoomOut() {}
};
