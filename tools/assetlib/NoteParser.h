#pragma once
// Reads the .notes music format (tempo, inst, pat, track lines; see assets/music/README.md).
// Errors name the file and line: "title.notes:12: unknown note 'H5'".
#include <optional>
#include <string>
#include <string_view>

#include "tools/assetlib/Song.h"

namespace tools {

class NoteParser {
public:
    struct Result {
        std::optional<Song> song;
        std::string error;
    };
    static Result Parse(std::string_view text, std::string_view fileName);
    // "C4" = 60, "A4" = 69, "F#3", "Bb5"; -1 when it is not a note name.
    static int NoteNumber(std::string_view name);
};

} // namespace tools
