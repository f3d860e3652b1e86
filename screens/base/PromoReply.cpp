/*
 * Cuts a promotion reply at kSeparator and builds a PromoReply from the first three fields:
 * picture address, link and id. Further fields are ignored.
 */
#include "screens/base/PromoReply.h"

#include "platform/web/Url.h"

// Empty fields are kept, so positions stay fixed: two separators always give three fields, and an
// empty text gives one empty field.
std::vector<std::string> PromoReply::Split(std::string_view text) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(kSeparator, from);
        if (at == std::string_view::npos) {
            fields.emplace_back(text.substr(from));
            return fields;
        }
        fields.emplace_back(text.substr(from, at - from));
        from = at + kSeparator.size();
    }
}

bool PromoReply::IsOpenableLink(std::string_view link) {
    std::string normalized, why;
    if (platform::IsWebUrl(link, normalized, why)) return true;
    // The scheme needs something after it, and the loop then refuses spaces and control
    // characters.
    if (!link.starts_with(kStoreScheme) || link.size() == kStoreScheme.size()) return false;
    for (char c : link)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

std::optional<PromoReply> PromoReply::Parse(std::string_view text, std::string& why) {
    why.clear();
    std::vector<std::string> fields = Split(text);
    // Too few fields leave why empty, while a bad picture address fills it, so a caller can tell
    // the two apart.
    if (fields.size() < 3) return std::nullopt;
    PromoReply reply;
    std::string reason;
    if (!platform::IsWebUrl(fields[0], reply.pictureUrl, reason)) {
        why = "the picture address is not http or https (" + reason + ")";
        return std::nullopt;
    }
    // A link that fails the test is left out, but the reply still counts.
    if (IsOpenableLink(fields[1])) reply.link = fields[1];
    reply.id = fields[2];
    return reply;
}
