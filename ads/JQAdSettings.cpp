/*
 * Fills the static ad ids and test-device slots from a JSON file. EnsureLoaded lets the first call
 * through to Load, which empties every field and then reads key by key, so one bad value is logged
 * and the others still arrive. Until a load has run the fields are empty, so EnsureLoaded has to
 * come before any reading.
 */
#include "ads/JQAdSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "platform/Log.h"
#include "platform/services/Application.h"

using platform::Log;

namespace {

constexpr size_t kMaxIdLength = 200;

bool IsDeviceHash(const std::string& s) {
    // regex_match tests the whole text, so 31 or 33 digits fail as well as lower case. Being
    // static, the pattern is compiled once.
    static const std::regex pattern("[0-9A-F]{32}");
    return std::regex_match(s, pattern);
}

void ReadId(const nlohmann::json& doc, const char* key, std::string& out, const std::string& source) {
    auto it = doc.find(key);
    // An absent key is no error: the field stays as Load cleared it, without a warning.
    if (it == doc.end()) return;
    // The type is tested first because get<std::string>() throws on anything but a string.
    if (!it->is_string() || it->get<std::string>().size() > kMaxIdLength) {
        Log::Warning("JQAdSettings: ", key, " in ", source, " must be a text of at most ", kMaxIdLength,
                     " bytes; left empty");
        return;
    }
    out = it->get<std::string>();
}

} // namespace

void JQAdSettings::EnsureLoaded() {
    if (loaded) return;
    Load(platform::Application::SettingsPath("admob.json"));
}

void JQAdSettings::Load(const std::filesystem::path& file) {
    // Set before reading, so a missing or broken file is not tried again by EnsureLoaded; a direct
    // call to Load counts as the first load too.
    loaded = true;
    for (std::string* s : {&AdMobAndroidAppId, &AdMobIOSAppId, &AdMobAndroidBannerId, &AdMobAndroidInterstitialId,
                           &AdMobAndroidRewardedId, &AdMobIOSBannerId, &AdMobIOSInterstitialId, &AdMobIOSRewardedId,
                           &AdMobTestBannerId, &AdMobTestInterstitialId, &AdMobTestRewardedId})
        s->clear();
    for (auto& d : testDevices) d.clear();

    std::error_code ec;
    // With the error_code form a failed lookup does not throw and is treated like a missing file.
    if (!std::filesystem::exists(file, ec)) return;
    std::ifstream in(file, std::ios::binary);
    // The last argument turns exceptions off: malformed text, or a file that would not open, gives
    // a discarded value, caught below.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    const std::string source = file.string();
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Warning("JQAdSettings: ", source, " is not a JSON object; the ad ids stay empty");
        return;
    }
    ReadId(doc, "AdMobAndroidAppId", AdMobAndroidAppId, source);
    ReadId(doc, "AdMobIOSAppId", AdMobIOSAppId, source);
    ReadId(doc, "AdMobAndroidBannerId", AdMobAndroidBannerId, source);
    ReadId(doc, "AdMobAndroidInterstitialId", AdMobAndroidInterstitialId, source);
    ReadId(doc, "AdMobAndroidRewardedId", AdMobAndroidRewardedId, source);
    ReadId(doc, "AdMobIOSBannerId", AdMobIOSBannerId, source);
    ReadId(doc, "AdMobIOSInterstitialId", AdMobIOSInterstitialId, source);
    ReadId(doc, "AdMobIOSRewardedId", AdMobIOSRewardedId, source);
    ReadId(doc, "AdMobTestBannerId", AdMobTestBannerId, source);
    ReadId(doc, "AdMobTestInterstitialId", AdMobTestInterstitialId, source);
    ReadId(doc, "AdMobTestRewardedId", AdMobTestRewardedId, source);

    auto devices = doc.find("testDevices");
    if (devices == doc.end()) return;
    if (!devices->is_array()) {
        Log::Warning("JQAdSettings: testDevices in ", source, " must be a list; none are used");
        return;
    }
    size_t slot = 0;
    for (const auto& d : *devices) {
        // Tested before the entry itself, so once all nine slots are full any further entry ends
        // the loop, well formed or not.
        if (slot == testDevices.size()) {
            Log::Warning("JQAdSettings: testDevices in ", source, " holds more than ", testDevices.size(),
                         "; the rest are dropped");
            break;
        }
        if (!d.is_string() || !IsDeviceHash(d.get<std::string>())) {
            Log::Warning("JQAdSettings: a test device in ", source,
                         " is not 32 upper-case hexadecimal characters; dropped");
            continue;
        }
        // The slot moves on only for an accepted entry, so the list has no gaps: good, bad, good
        // fills slots 0 and 1.
        testDevices[slot++] = d.get<std::string>();
    }
}
