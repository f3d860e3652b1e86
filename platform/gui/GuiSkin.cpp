/*
 * Builds a skin by starting from the defaults and overwriting the values that a JSON file supplies
 * in valid form. Load checks the name, finds and parses the file, then reads the font scale and
 * the colours one by one. Problems with the name, file or values are logged rather than thrown, so
 * the caller gets a usable skin, at worst the default one.
 */
#include "platform/gui/GuiSkin.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace platform {
namespace {

// With dots and path separators refused, a name cannot lead out of the gui folder.
bool IsSkinName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

// The target is written after all four components have passed, so a bad one leaves the whole
// default colour. [2, 0.5, -1, 1] is clamped to (1, 0.5, 0, 1), while [1, 1, 1] is refused. An
// absent key is no error and logs nothing.
void ReadColor(const nlohmann::json& doc, const char* key, Color& out, const std::string& source) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    bool ok = it->is_array() && it->size() == 4;
    float v[4] = {};
    for (size_t i = 0; ok && i < 4; ++i) {
        // The type test must come first, since get<double> throws on a value such as a string.
        ok = (*it)[i].is_number() && std::isfinite((*it)[i].get<double>());
        // Clamped as a double: a float cannot hold every finite double.
        if (ok) v[i] = static_cast<float>(std::clamp((*it)[i].get<double>(), 0.0, 1.0));
    }
    if (!ok) {
        Log::Warning("GuiSkin: ", key, " in ", source, " must be [r, g, b, a]; keeping the default");
        return;
    }
    out = {v[0], v[1], v[2], v[3]};
}

} // namespace

GuiSkin GuiSkin::Load(std::string_view name) {
    GuiSkin skin;
    if (!IsSkinName(name)) {
        Log::Warning("GuiSkin: '", name.substr(0, 64), "' is not a skin name; using the default skin");
        return skin;
    }
    std::filesystem::path root = "assets";
    if (Engine::HasCurrent() && !Engine::Current().AssetRoot().empty()) root = Engine::Current().AssetRoot();
    std::filesystem::path file = root / "gui" / (std::string(name) + ".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Warning("GuiSkin: no skin file ", file.string(), "; using the default skin");
        return skin;
    }
    // With exceptions switched off, a syntax error yields a discarded value, which the next check
    // catches.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Warning("GuiSkin: ", file.string(), " is not a JSON object; using the default skin");
        return skin;
    }
    if (auto it = doc.find("fontScale"); it != doc.end()) {
        // The range is tested as a double before narrowing to float. A bad scale costs just
        // itself; the colours below are still read.
        if (it->is_number() && it->get<double>() >= 0.25 && it->get<double>() <= 8) skin.fontScale = it->get<float>();
        else Log::Warning("GuiSkin: fontScale in ", file.string(), " must be a number from 0.25 to 8");
    }
    const std::string source = file.string();
    ReadColor(doc, "text", skin.text, source);
    ReadColor(doc, "window", skin.window, source);
    ReadColor(doc, "title", skin.title, source);
    ReadColor(doc, "button", skin.button, source);
    ReadColor(doc, "buttonHover", skin.buttonHover, source);
    ReadColor(doc, "buttonActive", skin.buttonActive, source);
    ReadColor(doc, "field", skin.field, source);
    return skin;
}

} // namespace platform
