#pragma once
// Which addresses the game may hand to the operating system: http and https with a host, and the
// store's market scheme; ASCII of the URL character set only (no blanks, quotes or controls), at most
// kMaxLength bytes. Anything else is refused with a reason.
#include <string>
#include <string_view>

namespace platform {

class UrlPolicy {
public:
    static constexpr size_t kMaxLength = 2048;
    // Empty when the URL may be opened, else why not.
    static std::string Check(std::string_view url);
    // The URL without its query and fragment and with blanks and controls masked, for log lines
    // (queries may carry personal data).
    static std::string ForLog(std::string_view url);
};

} // namespace platform
