/*
 * Two tables fix the text a raw string turns into: one for escaping a value placed in a URL, the
 * other for shortening a URL before it is logged.
 */
#include <gtest/gtest.h>

#include "platform/web/Url.h"

namespace {

TEST(UrlEncodeTest, KeepsOnlyUnreservedCharacters) {
    struct Case {
        std::string in;
        std::string out;
    };
    // In the last row the explicit length 3 keeps the leading zero byte; without it the string
    // would end there and the row would test an empty input.
    const std::vector<Case> cases{
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"someone+tag@example.org", "someone%2Btag%40example.org"},
        {"a b&c=d/e?f#g%", "a%20b%26c%3Dd%2Fe%3Ff%23g%25"},
        {"\xC3\xA9", "%C3%A9"},
        {std::string("\0\r\n", 3), "%00%0D%0A"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::UrlEncode(c.in), c.out) << c.in;
}

TEST(UrlForLogTest, DropsUserInfoQueryAndFragment) {
    struct Case {
        std::string in;
        std::string out;
    };
    // The second row shows the normal form: the scheme is lowered, the host keeps its case and a
    // missing path becomes "/".
    const std::vector<Case> cases{
        {"https://user:pw@example.org:8443/a/b.php?email=x%40y&token=t#frag", "https://example.org:8443/a/b.php"},
        {"HTTP://Example.org?x=1", "http://Example.org/"},
        {"http://example.org/p", "http://example.org/p"},
        {"not a url", "(malformed url)"},
        {"http://example.org/\r\nX: 1", "(malformed url)"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::UrlForLog(c.in), c.out) << c.in;
}

} // namespace
