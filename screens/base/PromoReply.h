#pragma once
// The promotion service's reply: fields separated by "[-]" (empty ones count), the picture's
// address, the link the promotion opens and the promotion's identifier; further fields are ignored.
// The reply comes from outside, so the picture is fetched only from an http or https address and the
// link is kept only when it is http, https or the store's own scheme.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PromoReply {
    static constexpr std::string_view kSeparator = "[-]";
    static constexpr std::string_view kStoreScheme = "market://";

    std::string pictureUrl; // normalised http(s) address
    std::string link;       // empty when the reply's link is not one the game may open
    std::string id;

    static std::vector<std::string> Split(std::string_view text);
    // None when there are fewer than three fields (nothing to do) or the picture address is not http(s)
    // (why says so; empty why for the silent case).
    static std::optional<PromoReply> Parse(std::string_view text, std::string& why);
    static bool IsOpenableLink(std::string_view link);
};
