#pragma once
// The form of a mailing-list address: a dot-atom local part (at most 64 bytes), '@', and a domain of at
// least two labels of letters, digits and inner hyphens with an alphabetic top label; at most 254 bytes in
// all, ASCII only. No comments, quoted local parts or address literals: a sign-up form has no use for them.
#include <optional>
#include <string>
#include <string_view>

namespace service {

// The address as it is stored (lower case, so a repeat in other case is the same row), or none when its
// form is not acceptable.
std::optional<std::string> NormalizeEmail(std::string_view address);

} // namespace service
