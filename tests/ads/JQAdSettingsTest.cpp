/*
 * Checks how JQAdSettings::Load fills a set of static id strings and the testDevices list from a
 * JSON file. One test loads the settings file among the source assets, the other a file it writes
 * to the temp folder. The fields are static and outlive a test, so each test calls Load itself
 * before it looks at them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "TextFiles.h"
#include "ads/JQAdSettings.h"
#include "platform/Log.h"

using namespace platform;

TEST(JQAdSettingsTest, TheShippedFileLeavesEveryIdEmpty) {
    LogCapture log;
    JQAdSettings::Load(std::filesystem::path(NR_SOURCE_ASSETS) / "settings" / "admob.json");
    EXPECT_EQ(log.Lines().size(), 0u) << log.Joined();
    for (const std::string* id :
         {&JQAdSettings::AdMobAndroidAppId, &JQAdSettings::AdMobIOSAppId, &JQAdSettings::AdMobAndroidBannerId,
          &JQAdSettings::AdMobAndroidInterstitialId, &JQAdSettings::AdMobAndroidRewardedId, &JQAdSettings::AdMobIOSBannerId,
          &JQAdSettings::AdMobIOSInterstitialId, &JQAdSettings::AdMobIOSRewardedId, &JQAdSettings::AdMobTestBannerId,
          &JQAdSettings::AdMobTestInterstitialId, &JQAdSettings::AdMobTestRewardedId})
        EXPECT_EQ(*id, "") << "a build supplies its own ids; none are committed";
    for (const std::string& d : JQAdSettings::testDevices) EXPECT_EQ(d, "");
}

// Three values are refused, and each costs one log line: the number 42 where a string belongs, the
// lower-case copy of the first device, and "short". Accepted devices close up, so the fourth entry
// of the file lands in slot 1 and slot 2 stays empty.
TEST(JQAdSettingsTest, ABuildsOwnFileIsReadAndItsBadValuesAreLoggedAndLeftOut) {
    const auto file = std::filesystem::temp_directory_path() / ("nr_admob_ids_" + std::to_string(::getpid()) + ".json");
    testing_support::WriteText(file, R"json({
        "AdMobAndroidBannerId": "unit-b", "AdMobAndroidInterstitialId": 42, "AdMobAndroidRewardedId": "unit-r",
        "testDevices": ["0123456789ABCDEF0123456789ABCDEF", "0123456789abcdef0123456789abcdef", "short",
                        "FEDCBA9876543210FEDCBA9876543210"]})json");
    LogCapture log;
    JQAdSettings::Load(file);
    EXPECT_EQ(JQAdSettings::AdMobAndroidBannerId, "unit-b");
    EXPECT_EQ(JQAdSettings::AdMobAndroidInterstitialId, "");
    EXPECT_EQ(JQAdSettings::AdMobAndroidRewardedId, "unit-r");
    EXPECT_EQ(JQAdSettings::testDevices[0], "0123456789ABCDEF0123456789ABCDEF");
    EXPECT_EQ(JQAdSettings::testDevices[1], "FEDCBA9876543210FEDCBA9876543210");
    EXPECT_EQ(JQAdSettings::testDevices[2], "");
    EXPECT_EQ(log.Count("JQAdSettings"), 3);

    // Same path, now unparsable: "unit-b" has to disappear, so Load must clear the old values and
    // not merely overwrite those it finds.
    testing_support::WriteText(file, "not json");
    JQAdSettings::Load(file);
    EXPECT_EQ(JQAdSettings::AdMobAndroidBannerId, "") << "a broken file leaves nothing of the last one";
    std::filesystem::remove(file);
}
