/*
 * Decides whether a URL may be opened and prepares URLs for log lines. Check goes from cheap to
 * specific: length, then each byte, then the scheme and what must follow it; the first failure
 * gives the reason. ForLog takes any text, including what Check refused.
 */
#include "platform/services/UrlPolicy.h"

#include <cctype>

namespace platform {
namespace {

// Takes unsigned char because isalnum is undefined for negative values, which a plain char may
// hold.
bool IsUrlChar(unsigned char c) {
    if (std::isalnum(c)) return true;
    switch (c) {
    case '-': case '.': case '_': case '~': case ':': case '/': case '?': case '#': case '[': case ']':
    case '@': case '!': case '$': case '&': case '\'': case '(': case ')': case '*': case '+': case ',':
    case ';': case '=': case '%':
        return true;
    default:
        return false;
    }
}

// Lowers only s, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

} // namespace

std::string UrlPolicy::Check(std::string_view url) {
    if (url.empty()) return "empty URL";
    if (url.size() > kMaxLength) return "URL longer than 2048 bytes";
    for (unsigned char c : url)
        if (!IsUrlChar(c)) return "URL holds a character outside the URL set (blank, quote, control or non-ASCII)";
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (!StartsWithNoCase(url, scheme)) continue;
        std::string_view rest = url.substr(scheme.size());
        size_t end = rest.find_first_of("/?#");
        std::string_view authority = rest.substr(0, end);
        size_t at = authority.rfind('@');
        std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
        if (host.empty() || host.front() == ':') return "URL without a host";
        return {};
    }
    if (StartsWithNoCase(url, "market://")) {
        if (url.size() == 9) return "market URL without a target";
        return {};
    }
    return "only http, https and market URLs may be opened";
}

std::string UrlPolicy::ForLog(std::string_view url) {
    size_t cut = url.find_first_of("?#");
    std::string out(url.substr(0, cut));
    // A refused URL may hold line breaks or escapes: keep the log one clean line.
    for (char& c : out)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    if (cut != std::string_view::npos) out += "?...";
    return out;
}

} // namespace platform
