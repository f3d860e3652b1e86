#pragma once
// The ad network's identifiers: application ids, ad unit ids, the network's published test units (used in
// test mode) and the developers' test-device hashes. Each build supplies its own in
// <assets>/settings/admob.json (keys as the fields); the committed file leaves them empty. Read once, on
// the first EnsureLoaded; a value of the wrong shape is logged and left empty. Only the Android unit ids
// and the test values reach the network.
#include <array>
#include <filesystem>
#include <string>

class JQAdSettings {
public:
    static inline std::string AdMobAndroidAppId;
    static inline std::string AdMobIOSAppId;
    static inline std::string AdMobAndroidBannerId;
    static inline std::string AdMobAndroidInterstitialId;
    static inline std::string AdMobAndroidRewardedId;
    static inline std::string AdMobIOSBannerId;
    static inline std::string AdMobIOSInterstitialId;
    static inline std::string AdMobIOSRewardedId;

    static inline std::string AdMobTestBannerId;
    static inline std::string AdMobTestInterstitialId;
    static inline std::string AdMobTestRewardedId;
    // 32 upper-case hexadecimal characters each; unused slots empty.
    static inline std::array<std::string, 9> testDevices;

    // Reads <assets>/settings/admob.json the first time; later calls do nothing.
    static void EnsureLoaded();
    // Replaces every value with the file's (a missing file empties them all).
    static void Load(const std::filesystem::path& file);

private:
    static inline bool loaded = false;
};
