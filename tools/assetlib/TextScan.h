#pragma once
// Helpers shared by the text formats of the tools: words of a line, numbers, and the "file:line: why" error text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

class TextScan {
public:
    // Splits on blanks; a word that starts with '#' begins a comment to the end of the line.
    static std::vector<std::string> Words(std::string_view line);
    // Whole-word float / int; nullopt for anything else (trailing junk, empty, inf, nan).
    static std::optional<float> Float(std::string_view word);
    static std::optional<int> Int(std::string_view word);
    static std::string Where(std::string_view file, int line, std::string_view why);
};

} // namespace tools
