#pragma once
// The styled text mesh of dialogs, counters and labels: a text mesh with an optional outline and drop
// shadow (widths and offsets in font pixels). A type of its own, so that looking up a plain text mesh
// never finds a styled one and the reverse.
#include "platform/render/TextRenderer.h"

namespace platform {

class StyledText : public TextRenderer {
    NR_COMPONENT(StyledText, TextRenderer)
public:
    bool outline = false;
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 2;
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.5f};
    Vec2 shadowOffset{2, -2};

    bool FillDrawItem(DrawItem& item) const override;
};

} // namespace platform
