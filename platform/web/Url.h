#pragma once
// URL helpers for web requests: query-value encoding, the http/https gate and a log-safe form.
#include <string>
#include <string_view>

namespace platform {

// Percent-encodes one query value: RFC 3986 unreserved characters (A-Z a-z 0-9 - . _ ~) stay,
// every other byte becomes %XX (upper-case hex), so a space is "%20" and "+" is "%2B".
std::string UrlEncode(std::string_view value);

// The URL as scheme://host[:port]/path, without user info, query or fragment, for log lines
// (queries may carry e-mail addresses or tokens). "(malformed url)" if it does not parse.
std::string UrlForLog(std::string_view url);

// True if url parses as an absolute http or https URL without control characters or blanks.
// On false, why says what is wrong; on true, normalized holds the URL as it will be sent.
bool IsWebUrl(std::string_view url, std::string& normalized, std::string& why);

} // namespace platform
