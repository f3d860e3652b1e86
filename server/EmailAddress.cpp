/*
 * Checks an address in two halves, IsLocalPart before the '@' and IsDomain after it, which in turn
 * checks each label with IsLabel. Only an address that passes both is copied and lower-cased.
 */
#include "server/EmailAddress.h"

#include <cctype>

namespace service {
namespace {

constexpr std::size_t kMaxAddress = 254;
constexpr std::size_t kMaxLocal = 64;
constexpr std::size_t kMaxLabel = 63;

bool IsAtext(unsigned char c) {
    return std::isalnum(c) || std::string_view("!#$%&'*+/=?^_`{|}~-").find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsLocalPart(std::string_view s) {
    if (s.empty() || s.size() > kMaxLocal || s.front() == '.' || s.back() == '.') return false;
    char previous = 0;
    for (char c : s) {
        // A dot is refused only straight after another dot, any other character must pass IsAtext:
        // "a.b" passes, "a..b" does not.
        if (c == '.' ? previous == '.' : !IsAtext(static_cast<unsigned char>(c))) return false;
        previous = c;
    }
    return true;
}

bool IsLabel(std::string_view label) {
    if (label.empty() || label.size() > kMaxLabel || label.front() == '-' || label.back() == '-') return false;
    for (unsigned char c : label)
        if (!std::isalnum(c) && c != '-') return false;
    return true;
}

bool IsDomain(std::string_view s) {
    std::size_t labels = 0;
    std::string_view last;
    while (true) {
        const std::size_t dot = s.find('.');
        last = s.substr(0, dot);
        if (!IsLabel(last)) return false;
        ++labels;
        if (dot == std::string_view::npos) break;
        s.remove_prefix(dot + 1);
    }
    // "mail.example" has two labels and passes; "localhost" has one, and "a.b" has a top label of
    // one letter, so both fail.
    if (labels < 2 || last.size() < 2) return false;
    for (unsigned char c : last)
        if (!std::isalpha(c)) return false;
    return true;
}

} // namespace

std::optional<std::string> NormalizeEmail(std::string_view address) {
    if (address.size() > kMaxAddress) return std::nullopt;
    // Splitting at the last '@' leaves any earlier one in the local part, where IsAtext refuses
    // it.
    const std::size_t at = address.rfind('@');
    if (at == std::string_view::npos || !IsLocalPart(address.substr(0, at)) || !IsDomain(address.substr(at + 1)))
        return std::nullopt;
    std::string out(address);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace service
