#pragma once
// Keeps an orthographic camera's view at least `minWidth` world units wide: on a screen narrower than
// the design (portrait, square) the view grows taller instead of cutting off the sides. Landscape
// screens keep the camera's own orthographicSize.
#include "platform/Component.h"

namespace platform {

class ViewFit : public Component {
    NR_COMPONENT(ViewFit, Component)
public:
    float minWidth = 0;  // read when the component wakes or is enabled; from code use SetMinWidth

    void SetMinWidth(float width) {
        minWidth = width;
        if (enabled()) Apply(width);
    }

    void Awake() override { Apply(minWidth); }
    void OnEnable() override { Apply(minWidth); }
    void OnDisable() override { Apply(0); }

private:
    void Apply(float width);
};

} // namespace platform
