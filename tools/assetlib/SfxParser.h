#pragma once
// Reads the .sfx text format: one "key value..." a line, '#' comments. Errors name the file and line.
#include <optional>
#include <string>
#include <string_view>

#include "tools/assetlib/SfxParams.h"

namespace tools {

class SfxParser {
public:
    struct Result {
        std::optional<SfxParams> params;
        std::string error; // "file:line: why" when params is empty
    };
    static Result Parse(std::string_view text, std::string_view fileName);
};

} // namespace tools
