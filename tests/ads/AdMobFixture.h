#pragma once
// A fresh engine with its own preferences folder and a quick house-ad network (loads answer in 5
// frames, the close button after 10, a 25-frame video, no auto-close), and the ad ids set in code.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ads/AdMobController.h"
#include "ads/JQAdSettings.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Preferences.h"
#include "platform/Time.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/HouseAdNetwork.h"

class AdMobTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;
    static constexpr const char* kDeviceA = "0123456789ABCDEF0123456789ABCDEF";
    static constexpr const char* kDeviceB = "FEDCBA9876543210FEDCBA9876543210";

    AdMobTest() {
        dir = std::filesystem::temp_directory_path() /
              ("nr_admob_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine.Add<platform::PreferenceStore>(dir);
        platform::HouseAdSettings s;
        s.latencySeconds = 0.1f;
        s.closeButtonDelaySeconds = 0.2f;
        s.autoCloseSeconds = 0;
        s.rewardedSeconds = 0.5f;
        network = std::make_shared<platform::HouseAdNetwork>(s);
        platform::AdNetwork::AddTo(engine, network);
        JQAdSettings::Load(dir / "no-such-file.json");
        JQAdSettings::AdMobAndroidBannerId = "unit-banner";
        JQAdSettings::AdMobAndroidInterstitialId = "unit-inter";
        JQAdSettings::AdMobTestBannerId = "test-banner";
        JQAdSettings::AdMobTestInterstitialId = "test-inter";
        JQAdSettings::AdMobTestRewardedId = "test-reward";
        JQAdSettings::testDevices[0] = kDeviceA;
        JQAdSettings::testDevices[1] = kDeviceB;
        Frames(1); // off the game clock's 0, which the controller reads as "no request yet"
    }
    ~AdMobTest() override { std::filesystem::remove_all(dir); }

    void Frames(int n) { engine.Run(n, kFrame); }
    // Game seconds, in whole frames.
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    size_t LoadsOf(platform::AdKind kind) const {
        size_t n = 0;
        for (const auto& l : network->Loads()) n += l.kind == kind;
        return n;
    }
    const platform::HouseAdNetwork::LoadRecord& LastLoad() const { return network->Loads().back(); }

    std::filesystem::path dir;
    platform::Engine engine;
    std::shared_ptr<platform::HouseAdNetwork> network;
};
