#include "platform/render/StyledText.h"

#include "platform/Fields.h"

namespace platform {

void StyledText::Reflect(TypeBuilder<StyledText>& b) {
    b.Field<&StyledText::outline>("outline")
        .Field<&StyledText::outlineColor>("outlineColor")
        .Field<&StyledText::outlineWidth>("outlineWidth")
        .Field<&StyledText::shadow>("shadow")
        .Field<&StyledText::shadowColor>("shadowColor")
        .Field<&StyledText::shadowOffset>("shadowOffset");
}

bool StyledText::FillDrawItem(DrawItem& item) const {
    if (!TextRenderer::FillDrawItem(item)) return false;
    item.text.outline = outline;
    item.text.outlineColor = outlineColor;
    item.text.outlineWidth = outlineWidth;
    item.text.shadow = shadow;
    item.text.shadowColor = shadowColor;
    item.text.shadowOffset = shadowOffset;
    return true;
}

} // namespace platform
