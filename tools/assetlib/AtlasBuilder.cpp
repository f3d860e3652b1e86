/*
 * Gathers pictures under unique names, has RectPacker place them, then copies each one to its page
 * and records the spot in JSON. Sizes, placements and entries are matched by index, so Build must
 * keep all three in the same order. A picture that fits no page becomes an error text while the
 * others are still packed. ParsePivots needs no builder; it turns a text into pivots looked up by
 * name.
 */
#include "tools/assetlib/AtlasBuilder.h"

#include "platform/Str.h"
#include "tools/assetlib/RectPacker.h"
#include "tools/assetlib/TextScan.h"

namespace tools {

bool AtlasBuilder::Add(std::string name, PngImage image, float pivotX, float pivotY) {
    // Names become the keys of the sprites object, where a second picture of the same name would
    // overwrite the first.
    for (const Entry& e : entries)
        if (e.name == name) return false;
    entries.push_back(Entry{std::move(name), std::move(image), pivotX, pivotY});
    return true;
}

std::string AtlasBuilder::PageFile(std::string_view baseName, int page) {
    return platform::Str(baseName, "_", page, ".png");
}

AtlasBuilder::Result AtlasBuilder::Build(std::string_view baseName) const {
    Result result;
    std::vector<RectSize> sizes;
    for (const Entry& e : entries) sizes.push_back({e.image.Width(), e.image.Height()});
    RectPacker packer(maxSize, maxSize, padding);
    const auto placed = packer.Pack(sizes);
    for (int p = 0; p < packer.PageCount(); ++p) {
        const RectSize s = packer.PageSize(p);
        result.pages.emplace_back(s.w, s.h);
        result.json["pages"].push_back({{"file", PageFile(baseName, p)}, {"w", s.w}, {"h", s.h}});
    }
    // Set before the loop so that an atlas without sprites still gets an empty object.
    result.json["sprites"] = nlohmann::json::object();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const RectPlacement& at = placed[i];
        // A negative page marks a rectangle that the packer could not place.
        if (at.page < 0) {
            result.errors.push_back(platform::Str(e.name, " (", e.image.Width(), "x", e.image.Height(),
                                                  ") does not fit a ", maxSize, "x", maxSize, " page"));
            continue;
        }
        result.pages[static_cast<std::size_t>(at.page)].Blit(e.image, at.x, at.y);
        result.json["sprites"][e.name] = {{"atlas", PageFile(baseName, at.page)},
                                          {"x", at.x},
                                          {"y", at.y},
                                          {"w", e.image.Width()},
                                          {"h", e.image.Height()},
                                          {"pivot", {e.pivotX, e.pivotY}}};
    }
    // Without pages the push_back above never ran, so the key is written here as an empty array.
    if (result.pages.empty()) result.json["pages"] = nlohmann::json::array();
    return result;
}

std::optional<AtlasBuilder::Pivots> AtlasBuilder::ParsePivots(std::string_view text, std::string_view fileName,
                                                              std::string& error) {
    Pivots pivots;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        ++lineNo;
        const auto w = TextScan::Words(text.substr(pos, end - pos));
        pos = end + 1;
        if (w.empty()) continue;
        // The word count is tested first, so a short line never reads past the end of w.
        auto px = w.size() == 3 ? TextScan::Float(w[1]) : std::nullopt;
        auto py = w.size() == 3 ? TextScan::Float(w[2]) : std::nullopt;
        if (!px || !py) {
            error = TextScan::Where(fileName, lineNo, "wants 'name pivotX pivotY'");
            return std::nullopt;
        }
        // A later line for the same name replaces the earlier pivot.
        pivots[w[0]] = {*px, *py};
    }
    return pivots;
}

} // namespace tools
