#pragma once
// The look of the GUI's controls: text size and the colours of windows, titles, buttons and fields.
// A plain value. Load reads <assets>/gui/<name>.json: {"fontScale": 1.2, "text": [r, g, b, a],
// "window": [...], "title": [...], "button": [...], "buttonHover": [...], "buttonActive": [...],
// "field": [...]}; a missing or bad file or field is logged and keeps the default.
#include <string_view>

#include "platform/Math.h"

namespace platform {

struct GuiSkin {
    float fontScale = 1.0f;
    Color text{1.0f, 1.0f, 1.0f, 1.0f};
    Color window{0.06f, 0.06f, 0.10f, 0.94f};
    Color title{0.16f, 0.29f, 0.48f, 1.0f};
    Color button{0.26f, 0.59f, 0.98f, 0.40f};
    Color buttonHover{0.26f, 0.59f, 0.98f, 1.0f};
    Color buttonActive{0.06f, 0.53f, 0.98f, 1.0f};
    Color field{0.16f, 0.29f, 0.48f, 0.54f};
    bool operator==(const GuiSkin&) const = default;

    // name: letters, digits, '_' and '-' only (it becomes a file name).
    static GuiSkin Load(std::string_view name);
};

} // namespace platform
