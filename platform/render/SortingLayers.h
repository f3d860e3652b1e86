#pragma once
// The sorting layers in drawing order (first drawn first). The project's order comes from
// settings/sorting_layers.json under the asset root ({"layers": ["Background", "Default", ...]}), read on
// first use; without it the built-in order is Background, Default, ParticleLayer, Foreground, UI.
// A layer's ID is its place in that order. The order is the current engine's.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SortingLayers {
public:
    // An unknown name is logged once and sorts as "Default".
    static int OrderOf(std::string_view name);
    static const std::vector<std::string>& Names();
    // "Default" is added at the front when missing; repeated names keep their first place.
    static void Set(std::vector<std::string> names);
    // False (logged) when the file is missing or bad; the current order then stays.
    static bool Load(const std::filesystem::path& file);
    static bool LoadText(std::string_view jsonText, std::string_view fileName);
    // Changes whenever the order may have (a new engine, a new order, another asset root), so a
    // renderer can keep its layer's place until then; read once a frame.
    static uint32_t Version();
};

} // namespace platform
