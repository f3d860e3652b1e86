#pragma once
// Packs named pictures into atlas pages "<base>_<n>.png" and the JSON that tells where each sprite is:
// {"pages":[{"file","w","h"}], "sprites":{name:{"atlas","x","y","w","h","pivot":[px,py]}}}, x/y from the page's
// top-left in pixels, pivot as fractions of w and h from the sprite's left and bottom edges.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/assetlib/PngImage.h"

namespace tools {

class AtlasBuilder {
public:
    using Pivots = std::map<std::string, std::pair<float, float>, std::less<>>;
    struct Result {
        std::vector<PngImage> pages;
        nlohmann::json json;
        std::vector<std::string> errors; // sprites left out and why
    };

    AtlasBuilder(int maxSize, int padding) : maxSize(maxSize), padding(padding) {}

    // A repeated name is refused (false).
    bool Add(std::string name, PngImage image, float pivotX = 0.5f, float pivotY = 0.5f);
    Result Build(std::string_view baseName) const;
    static std::string PageFile(std::string_view baseName, int page);

    // "name px py" lines, '#' comments. nullopt with error "file:line: why" on a bad line.
    static std::optional<Pivots> ParsePivots(std::string_view text, std::string_view fileName, std::string& error);

private:
    struct Entry {
        std::string name;
        PngImage image;
        float pivotX, pivotY;
    };
    int maxSize;
    int padding;
    std::vector<Entry> entries;
};

} // namespace tools
