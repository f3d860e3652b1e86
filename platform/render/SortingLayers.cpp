/*
 * Maps layer names to their place in a drawing order held per engine. OrderOf, Names and Version
 * first call LoadProjectOrder, which looks for the project's file once for each asset root. Load
 * reads a file and passes its text to LoadText, which checks it and hands the names to Set, where
 * the order is replaced. Each replacement takes a new version number, which tells renderers that
 * their kept places are stale.
 */
#include "platform/render/SortingLayers.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace platform {

namespace {

uint32_t NextVersion() {
    static uint32_t versions = 0; // across engines, so a new engine's order never passes for an old one
    // Zero is skipped even on wrap-around, because a renderer's orderVersion starts at 0, meaning
    // nothing looked up yet.
    if (++versions == 0) ++versions;
    return versions;
}

// The order of the current engine; a new engine starts at the built-in order.
struct SortingLayersState {
    uint32_t version = NextVersion();
    std::vector<std::string> names{"Background", "Default", "ParticleLayer", "Foreground", "UI"};
    std::set<std::string, std::less<>> reported;
    std::filesystem::path checkedRoot;
    bool checked = false;
};

SortingLayersState& TheState() { return Engine::Current().FindOrAdd<SortingLayersState>(); }

void LoadProjectOrder() {
    if (!Engine::HasCurrent()) return;
    SortingLayersState& s = TheState();
    const auto& root = Engine::Current().AssetRoot();
    // The flag is needed beside the path: an empty root equals the initial checkedRoot and would
    // otherwise pass as already checked.
    if (s.checked && s.checkedRoot == root) return;
    // Marked before loading, so a missing or bad file is tried once, not at every lookup.
    s.checked = true;
    s.checkedRoot = root;
    s.version = NextVersion();
    if (root.empty()) return;
    std::error_code ec;
    auto file = root / "settings" / "sorting_layers.json";
    if (std::filesystem::is_regular_file(file, ec)) SortingLayers::Load(file);
}

} // namespace

int SortingLayers::OrderOf(std::string_view name) {
    LoadProjectOrder();
    SortingLayersState& s = TheState();
    // An unknown name scans the whole list, so the place of "Default" is found on the way; Set
    // makes sure there is one. In the built-in order that is 1.
    int fallback = 0;
    for (size_t i = 0; i < s.names.size(); ++i) {
        if (s.names[i] == name) return static_cast<int>(i);
        if (s.names[i] == "Default") fallback = static_cast<int>(i);
    }
    if (s.reported.insert(std::string(name)).second)
        Log::Warning("SortingLayers: no sorting layer named \"", name, "\"; drawn on Default");
    return fallback;
}

const std::vector<std::string>& SortingLayers::Names() {
    LoadProjectOrder();
    return TheState().names;
}

// For example, UI, Back, UI becomes Default, UI, Back, and an empty list becomes Default alone.
void SortingLayers::Set(std::vector<std::string> names) {
    std::vector<std::string> clean;
    for (auto& n : names)
        if (std::find(clean.begin(), clean.end(), n) == clean.end()) clean.push_back(std::move(n));
    if (std::find(clean.begin(), clean.end(), "Default") == clean.end()) clean.insert(clean.begin(), "Default");
    SortingLayersState& s = TheState();
    s.names = std::move(clean);
    // Names that are unknown in the new order too are warned about again.
    s.reported.clear();
    s.version = NextVersion();
}

uint32_t SortingLayers::Version() {
    LoadProjectOrder();
    return TheState().version;
}

bool SortingLayers::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("SortingLayers: cannot read ", file.string());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), file.string());
}

bool SortingLayers::LoadText(std::string_view jsonText, std::string_view fileName) {
    // With exceptions off, bad JSON gives a discarded value, neither array nor object, so it ends
    // in the error below.
    auto j = nlohmann::json::parse(jsonText, nullptr, false);
    const nlohmann::json* list = nullptr;
    if (j.is_array()) list = &j;
    else if (j.is_object() && j.contains("layers") && j["layers"].is_array()) list = &j["layers"];
    if (!list) {
        Log::Error("SortingLayers: ", fileName, " wants {\"layers\": [names]}; keeping the current order");
        return false;
    }
    std::vector<std::string> names;
    for (const auto& n : *list) {
        if (n.is_string() && !n.get<std::string>().empty()) names.push_back(n.get<std::string>());
        else Log::Warning("SortingLayers: ", fileName, ": a layer name that is not a text is skipped");
    }
    Set(std::move(names));
    return true;
}

} // namespace platform
