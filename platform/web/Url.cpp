/*
 * Checks, shortens and encodes URLs. IsWebUrl() and UrlForLog() take the same path: refuse blanks
 * and control characters, parse into a curl handle, then read the pieces with Part(), which copies
 * them so that no curl memory leaves these helpers. UrlEncode() works on bytes alone and needs no
 * parser.
 */
#include "platform/web/Url.h"

#include <curl/curl.h>

#include <memory>

namespace platform {
namespace {

struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

// Strings from curl_url_get() belong to curl's allocator and must go back through curl_free().
struct CurlStringDeleter {
    void operator()(char* s) const { curl_free(s); }
};

// Parses with curl's own parser so that what is checked is what the transfer will use; any
// scheme parses, so that a refusal can name it.
UrlHandle ParseUrl(std::string_view url) {
    UrlHandle h(curl_url());
    if (!h) return nullptr;
    const std::string copy(url); // curl wants a terminated string
    if (curl_url_set(h.get(), CURLUPART_URL, copy.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) return nullptr;
    return h;
}

// A part the URL lacks, such as a port, is an error to curl and an empty string here, so callers
// test for empty.
std::string Part(CURLU* h, CURLUPart part) {
    char* raw = nullptr;
    if (curl_url_get(h, part, &raw, 0) != CURLUE_OK || !raw) return {};
    std::unique_ptr<char, CurlStringDeleter> owned(raw);
    return std::string(raw);
}

// The bytes are read as unsigned: as negative chars, UTF-8 bytes from 0x80 up would pass for
// control characters.
bool HasControlOrBlank(std::string_view s) {
    for (unsigned char c : s) {
        if (c <= 0x20 || c == 0x7f) return true;
    }
    return false;
}

} // namespace

std::string UrlEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (unsigned char c : value) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            // The high four bits come first: '/' is 0x2F, so 2 and then F give "%2F".
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0f]);
        }
    }
    return out;
}

std::string UrlForLog(std::string_view url) {
    UrlHandle h = HasControlOrBlank(url) ? nullptr : ParseUrl(url);
    if (!h) return "(malformed url)";
    std::string out = Part(h.get(), CURLUPART_SCHEME) + "://" + Part(h.get(), CURLUPART_HOST);
    const std::string port = Part(h.get(), CURLUPART_PORT);
    if (!port.empty()) out += ":" + port;
    out += Part(h.get(), CURLUPART_PATH);
    return out;
}

bool IsWebUrl(std::string_view url, std::string& normalized, std::string& why) {
    normalized.clear();
    if (HasControlOrBlank(url)) {
        why = "malformed URL (blank or control character)";
        return false;
    }
    UrlHandle h = ParseUrl(url);
    if (!h) {
        why = "malformed URL";
        return false;
    }
    const std::string scheme = Part(h.get(), CURLUPART_SCHEME); // curl lower-cases it
    if (scheme != "http" && scheme != "https") {
        why = "URL scheme \"" + scheme + "\" refused (only http and https)";
        return false;
    }
    if (Part(h.get(), CURLUPART_HOST).empty()) {
        why = "malformed URL (no host)";
        return false;
    }
    // Rebuilt from the parsed parts, so the text that is sent is the one that was checked.
    normalized = Part(h.get(), CURLUPART_URL);
    if (normalized.empty()) {
        why = "malformed URL";
        return false;
    }
    return true;
}

} // namespace platform
