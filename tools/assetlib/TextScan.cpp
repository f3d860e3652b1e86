/*
 * Stateless helpers that cut a line into words, convert single words to numbers and build error
 * texts. Numbers go through std::from_chars, which ignores the locale, so the decimal sign is a
 * point on every machine.
 */
#include "tools/assetlib/TextScan.h"

#include <charconv>
#include <cmath>

#include "platform/Str.h"

namespace tools {

std::vector<std::string> TextScan::Words(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        // A comment starts at a word beginning with '#', so sharps such as "F#4" stay notes.
        if (i < line.size() && line[i] == '#') break;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Blanks at the end of a line leave start equal to i, and no empty word is added.
        if (i > start) words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

std::optional<float> TextScan::Float(std::string_view word) {
    float v = 0;
    auto r = std::from_chars(word.data(), word.data() + word.size(), v);
    // The pointer test refuses words read only in part, such as "1.5x". from_chars accepts "inf"
    // and "nan", hence isfinite, but not a leading plus: "+3" fails.
    if (word.empty() || r.ec != std::errc() || r.ptr != word.data() + word.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<int> TextScan::Int(std::string_view word) {
    int v = 0;
    auto r = std::from_chars(word.data(), word.data() + word.size(), v);
    if (word.empty() || r.ec != std::errc() || r.ptr != word.data() + word.size()) return std::nullopt;
    return v;
}

std::string TextScan::Where(std::string_view file, int line, std::string_view why) {
    return platform::Str(file, ":", line, ": ", why);
}

} // namespace tools
