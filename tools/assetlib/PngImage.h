#pragma once
// An 8-bit RGBA picture (straight alpha, rows top to bottom) read from and written to PNG with libpng.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace tools {

class PngImage {
public:
    PngImage() = default;
    PngImage(int width, int height); // transparent black

    // nullopt (and a logged error) when the file is missing or not a PNG.
    static std::optional<PngImage> Load(const std::filesystem::path& path);
    bool Save(const std::filesystem::path& path) const;

    // Copies src with its top-left corner at (x, y); parts outside this picture are dropped.
    void Blit(const PngImage& src, int x, int y);

    int Width() const { return width; }
    int Height() const { return height; }
    std::uint32_t Pixel(int x, int y) const; // 0xRRGGBBAA
    void SetPixel(int x, int y, std::uint32_t rgba);

private:
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

} // namespace tools
