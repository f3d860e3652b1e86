#pragma once
// The plain text mesh: a text in one colour (labels, captions, counters).
#include "platform/render/TextRenderer.h"

namespace platform {

class TextMesh : public TextRenderer {
    NR_COMPONENT(TextMesh, TextRenderer)
};

} // namespace platform
