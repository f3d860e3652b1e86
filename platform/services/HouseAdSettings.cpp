/*
 * Builds the house ads' settings from a JSON file, starting from the struct's defaults and
 * replacing a field only when the file holds an acceptable value. Load parses the document, then
 * passes each key to a Reader, which checks type and range and logs what it refuses. One bad entry
 * therefore costs only its own field, while an unreadable document leaves all the defaults.
 */
#include "platform/services/HouseAdSettings.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/services/UrlPolicy.h"

namespace platform {
namespace {

// Keeps a reference to the document, so the document must outlive the reader; in Load both are
// locals, with the document declared first.
class Reader {
public:
    Reader(const nlohmann::json& doc, std::string source) : doc(doc), source(std::move(source)) {}

    // Bounds are inclusive and must fit T, because the cast comes after the check: a seed of
    // 4294967295 still fits uint32_t, and 7.9 becomes 7.
    template <class T> void Number(const char* key, T& out, double min, double max) {
        auto it = doc.find(key);
        if (it == doc.end()) return;
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < min || it->get<double>() > max) {
            Log::Warning("HouseAdSettings: ", key, " in ", source, " must be a number from ", min, " to ", max,
                         "; keeping ", static_cast<double>(out));
            return;
        }
        out = static_cast<T>(it->get<double>());
    }

    // The limit counts bytes, not characters, so a two-byte UTF-8 letter uses two of them.
    void Text(const char* key, std::string& out, size_t maxLength) {
        auto it = doc.find(key);
        if (it == doc.end()) return;
        if (!it->is_string() || it->get<std::string>().size() > maxLength) {
            Log::Warning("HouseAdSettings: ", key, " in ", source, " must be a text of at most ", maxLength,
                         " bytes; keeping the default");
            return;
        }
        out = it->get<std::string>();
    }

private:
    const nlohmann::json& doc;
    std::string source;
};

} // namespace

HouseAdSettings HouseAdSettings::Load(const std::filesystem::path& file) {
    HouseAdSettings s;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return s;
    std::ifstream in(file, std::ios::binary);
    // With exceptions turned off, malformed or empty input comes back as a discarded value, which
    // the next test catches.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Warning("HouseAdSettings: ", file.string(), " is not a JSON object; using the defaults");
        return s;
    }
    Reader r(doc, file.string());
    r.Number("fill", s.fill, 0, 1);
    r.Number("latencySeconds", s.latencySeconds, 0, 600);
    r.Text("failureMessage", s.failureMessage, 200);
    r.Number("pixelsPerDp", s.pixelsPerDp, 0.5, 8);
    r.Number("closeButtonDelaySeconds", s.closeButtonDelaySeconds, 0, 600);
    r.Number("autoCloseSeconds", s.autoCloseSeconds, 0, 3600);
    r.Number("rewardedSeconds", s.rewardedSeconds, 0, 600);
    r.Text("rewardType", s.rewardType, 100);
    r.Number("rewardAmount", s.rewardAmount, 0, 1e9);
    r.Text("bannerText", s.bannerText, 200);
    r.Text("fullScreenTitle", s.fullScreenTitle, 200);
    r.Text("fullScreenText", s.fullScreenText, 1000);
    r.Text("clickUrl", s.clickUrl, UrlPolicy::kMaxLength);
    r.Number("seed", s.seed, 0, 4294967295.0);
    // Checked after reading, since a text of acceptable length can still be a URL the policy
    // refuses; clearing it keeps the ads working without a click target.
    if (!s.clickUrl.empty()) {
        std::string why = UrlPolicy::Check(s.clickUrl);
        if (!why.empty()) {
            Log::Warning("HouseAdSettings: clickUrl in ", file.string(), " refused (", why, "); taps open nothing");
            s.clickUrl.clear();
        }
    }
    return s;
}

} // namespace platform
