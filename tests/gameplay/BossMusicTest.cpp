// A boss's own track: it replaces the level's music while the boss lives and gives it back once the
// boss has died; a boss removed without dying leaves the track alone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/AudioComponentsGame.h"
#include "audio/MusicManager.h"
#include "gameplay/GameplayComponents.h"
#include "gameplay/ZARBossMusic.h"
#include "gameplay/ZAREnemy.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneData.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"

using namespace platform;

namespace {

constexpr float kMusicFrame = 0.02f;

// Registers the clip under its name as well as returning it, so the scene text and a reference
// built from a string can both find the same samples.
AudioClipRef Track(const std::string& name) {
    auto clip = AudioClip::FromSamples(name, std::vector<float>(8000, 0.5f), 1, 8000);
    AudioClips::Add(name, clip);
    return AudioClipRef(clip);
}

class BossMusicTest : public ::testing::Test {
protected:
    // The order matters: the audio system and preference store come first, then the component
    // types, then both tracks, since the scene text names the types and "levelTune". The process
    // id in the folder name keeps parallel test runs apart, and remove_all drops anything an
    // earlier run left there.
    BossMusicTest() {
        engine.Add<AudioSystem>();
        dir = std::filesystem::temp_directory_path() / ("nr_bossmusic_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        engine.Add<PreferenceStore>(dir);
        RegisterAudioComponents();
        RegisterAudioComponentsGame();
        RegisterGameplayComponents();
        level = Track("levelTune");
        boss = Track("bossTune");
        engine.LoadSceneData(ParseSceneText(R"({"objects": [{"name": "Music", "components": [
            {"type": "AudioSource", "fields": {"clip": "levelTune", "loop": true, "playOnAwake": false}},
            {"type": "MusicManager", "fields": {"levelMusic": ["levelTune"]}}]}]})", "GameScene.json", "GameScene"));
        engine.Step(0.0f);
        engine.Run(1, kMusicFrame);
        music = MusicManager::GetInstance();
        // The source has playOnAwake off, so the level track is put on by hand here and each test
        // begins with it as the current music.
        music->SwapMusic(level);
    }
    ~BossMusicTest() override { std::filesystem::remove_all(dir); }

    // With 10 health and no shield, one ChangeHealth of -20 is fatal. The closing frame lets the
    // new components run before the caller reads the music.
    ZAR::ZAREnemy* Boss() {
        GameObject* o = engine.CreateObject("Boss");
        o->SetTag("Enemy");
        auto* e = o->AddComponent<ZAR::ZAREnemy>();
        e->health = 10;
        e->shield = 0;
        o->AddComponent<ZAR::ZARBossMusic>()->bossMusic = AudioClipRef("bossTune");
        engine.Run(1, kMusicFrame);
        return e;
    }
    AudioClipRef Playing() const { return music->GetPlayingAudioClip(); }

    std::filesystem::path dir;
    AudioClipRef level, boss;
    Engine engine;
    MusicManager* music = nullptr;
};

TEST_F(BossMusicTest, TheBossTrackPlaysWhileItLivesAndTheLevelTrackComesBackAfterItsDeath) {
    ASSERT_NE(music, nullptr);
    ZAR::ZAREnemy* e = Boss();
    EXPECT_TRUE(Playing() == boss);
    e->gameObject().SendMessage("ChangeHealth", MessageArg(-20.0f));
    // 30 frames of 0.02 s give 0.6 s.
    engine.Run(30, kMusicFrame); // the hit flash, then the removal
    EXPECT_EQ(engine.Find("Boss"), nullptr);
    EXPECT_TRUE(Playing() == level);
}

TEST_F(BossMusicTest, ABossRemovedWithoutDyingLeavesItsTrack) {
    ASSERT_NE(music, nullptr);
    ZAR::ZAREnemy* e = Boss();
    // Destroy bypasses ChangeHealth, so the boss goes while its health is still 10.
    engine.Destroy(&e->gameObject());
    engine.Run(2, kMusicFrame);
    EXPECT_TRUE(Playing() == boss) << "the scene closing is not the boss's defeat";
}

TEST_F(BossMusicTest, TwoBossesAtOnceGiveBackTheLevelTrackWhenTheLastFalls) {
    ASSERT_NE(music, nullptr);
    ZAR::ZAREnemy* first = Boss();
    ZAR::ZAREnemy* second = Boss();
    first->gameObject().SendMessage("ChangeHealth", MessageArg(-20.0f));
    engine.Run(30, kMusicFrame);
    // Both bosses are named "Boss", so comparing addresses is what proves that the first one is
    // gone and the second is still there.
    EXPECT_EQ(engine.Find("Boss"), &second->gameObject());
    EXPECT_TRUE(Playing() == boss) << "the other boss still fights";
    second->gameObject().SendMessage("ChangeHealth", MessageArg(-20.0f));
    engine.Run(30, kMusicFrame);
    EXPECT_TRUE(Playing() == level);
}

} // namespace
