/*
 * Wraps a downloaded picture in a PromoImage, reading the size straight from the PNG header
 * without decoding the pixels.
 */
#include "screens/base/PromoImage.h"

#include <cstring>

PromoImage PromoImage::FromReply(bool succeeded, const std::vector<std::uint8_t>& bytes, const std::string& contentType) {
    PromoImage image;
    if (!succeeded || bytes.empty()) return image;
    image.loaded = true;
    image.bytes = bytes;
    image.contentType = contentType;
    static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    // 24 bytes cover the signature, the IHDR tag at 12 and the two sizes at 16 and 20, so the
    // reads below stay inside the data.
    if (bytes.size() >= 24 && std::memcmp(bytes.data(), kPng, 8) == 0 && std::memcmp(bytes.data() + 12, "IHDR", 4) == 0) {
        // PNG stores numbers with the high byte first: 00 00 01 2C is 300.
        auto be32 = [&](std::size_t at) {
            return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
                   (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
        };
        const std::uint32_t w = be32(16), h = be32(20);
        // A side above 65536 leaves both at 0, and what passes fits an int.
        if (w <= 1u << 16 && h <= 1u << 16) {
            image.width = static_cast<int>(w);
            image.height = static_cast<int>(h);
        }
    }
    return image;
}
