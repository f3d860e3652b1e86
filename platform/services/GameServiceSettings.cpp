/*
 * Reads the game service settings from JSON, starting from the defaults and overwriting a field
 * only when its value passes the check. Each field stands alone: one bad value does not discard
 * the others.
 */
#include "platform/services/GameServiceSettings.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace platform {

GameServiceSettings GameServiceSettings::Load(const std::filesystem::path& file) {
    GameServiceSettings s;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return s;
    std::ifstream in(file, std::ios::binary);
    // Parsing without exceptions: broken text gives a discarded value, caught below together with
    // non-objects.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Warning("GameServiceSettings: ", file.string(), " is not a JSON object; using the defaults");
        return s;
    }
    // A missing key silently leaves the default; a value of another type, such as 1 or "true", is
    // logged and ignored.
    auto flag = [&](const char* key, bool& out) {
        auto it = doc.find(key);
        if (it == doc.end()) return;
        if (it->is_boolean()) out = it->get<bool>();
        else Log::Warning("GameServiceSettings: ", key, " in ", file.string(), " must be true or false");
    };
    flag("authSucceeds", s.authSucceeds);
    flag("reportsSucceed", s.reportsSucceed);
    if (auto it = doc.find("userName"); it != doc.end()) {
        if (it->is_string() && !it->get<std::string>().empty() && it->get<std::string>().size() <= 64)
            s.userName = it->get<std::string>();
        else Log::Warning("GameServiceSettings: userName in ", file.string(), " must be a text of 1 to 64 bytes");
    }
    if (auto it = doc.find("latencySeconds"); it != doc.end()) {
        // Both ends are allowed: 0 and 60 pass, 60.5 and -1 are logged.
        if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= 0 && it->get<double>() <= 60)
            s.latencySeconds = it->get<float>();
        else Log::Warning("GameServiceSettings: latencySeconds in ", file.string(), " must be a number from 0 to 60");
    }
    return s;
}

} // namespace platform
