/*
 * Adds an outline and a drop shadow to the text run that TextRenderer builds. The style does not
 * widen the item's bounds, which stay those of the plain text block.
 */
#include "platform/render/StyledText.h"

#include "platform/Fields.h"

namespace platform {

void StyledText::Reflect(TypeBuilder<StyledText>& b) {
    b.Field<&StyledText::outline>()
        .Field<&StyledText::outlineColor>()
        .Field<&StyledText::outlineWidth>()
        .Field<&StyledText::shadow>()
        .Field<&StyledText::shadowColor>()
        .Field<&StyledText::shadowOffset>();
}

bool StyledText::FillDrawItem(DrawItem& item) const {
    // Must come first: it rejects empty text and fills the run.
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
