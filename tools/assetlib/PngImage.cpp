/*
 * Keeps a picture as one packed byte vector in which pixel (x, y) starts at (y * width + x) * 4.
 * Load and Save pass that vector straight to libpng's simplified API, where a row stride of 0
 * means rows without gaps. Blit, Pixel and SetPixel index the same vector, so they all depend on
 * width matching its layout.
 */
#include "tools/assetlib/PngImage.h"

#include <png.h>

#include <cassert>
#include <cstring>

#include "platform/Log.h"

namespace tools {

PngImage::PngImage(int width, int height)
    : width(width), height(height), rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0) {
    assert(width >= 0 && height >= 0 && "PngImage: negative size");
}

std::optional<PngImage> PngImage::Load(const std::filesystem::path& path) {
    png_image img;
    // libpng wants the struct zeroed and the version set before the first call; it refuses a
    // version it does not know.
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.string().c_str())) {
        platform::Log::Error("PngImage::Load cannot read ", path.string(), ": ", img.message);
        return std::nullopt;
    }
    // This has to sit between begin and finish. Begin has read the header, so width and height are
    // known, and the format makes libpng convert grey, palette or 16-bit files to the four bytes a
    // pixel that out is sized for.
    img.format = PNG_FORMAT_RGBA;
    PngImage out(static_cast<int>(img.width), static_cast<int>(img.height));
    if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) {
        platform::Log::Error("PngImage::Load cannot decode ", path.string(), ": ", img.message);
        png_image_free(&img);
        return std::nullopt;
    }
    return out;
}

bool PngImage::Save(const std::filesystem::path& path) const {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(width);
    img.height = static_cast<png_uint_32>(height);
    img.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&img, path.string().c_str(), 0, rgba.data(), 0, nullptr)) {
        platform::Log::Error("PngImage::Save cannot write ", path.string(), ": ", img.message);
        return false;
    }
    return true;
}

// Pixels replace what was there, alpha included; nothing is blended. With x = -2, source columns 0
// and 1 are skipped and column 2 lands in column 0.
void PngImage::Blit(const PngImage& src, int x, int y) {
    for (int sy = 0; sy < src.height; ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= height) continue;
        for (int sx = 0; sx < src.width; ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= width) continue;
            std::memcpy(&rgba[(static_cast<std::size_t>(dy) * width + dx) * 4],
                        &src.rgba[(static_cast<std::size_t>(sy) * src.width + sx) * 4], 4);
        }
    }
}

std::uint32_t PngImage::Pixel(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < width && y < height && "PngImage::Pixel out of range");
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    // Shifts make the result independent of the machine's byte order: bytes 11 22 33 44 (hex) give
    // 0x11223344. SetPixel takes the value apart in the same order.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void PngImage::SetPixel(int x, int y, std::uint32_t v) {
    assert(x >= 0 && y >= 0 && x < width && y < height && "PngImage::SetPixel out of range");
    std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

} // namespace tools
