#pragma once
// The picture of a cross-promotion as the promotion request left it. Always safe to read: a picture
// that did not arrive is one that is not loaded, 0 x 0, without bytes.
#include <cstdint>
#include <string>
#include <vector>

struct PromoImage {
    bool loaded = false;
    int width = 0;
    int height = 0;
    std::string contentType;
    std::vector<std::uint8_t> bytes;

    // Width and height from a PNG header; a picture of another kind keeps 0 x 0 but stays loaded.
    static PromoImage FromReply(bool succeeded, const std::vector<std::uint8_t>& bytes, const std::string& contentType);
};
