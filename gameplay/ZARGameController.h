#pragma once
// Runs one level of the shooter from the object tagged "GameController": starts the wave of the chosen
// level, spawns each wave's enemies at their rates and places, clears it when its time is up and no
// "Enemy" is left, repeats waves in endless mode, keeps the score and its display, moves the parallax
// layers, and runs the victory, defeat and boss-defeated sequences that raise the GameEventManager
// events. Times in game seconds; areas are corner-to-corner (x, y, width, height are two corners).
// One per level scene; lives with its object.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/EndlessMode.h"
#include "gameplay/ZARWaves.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Sequence.h"
#include "platform/audio/AudioClipRef.h"

namespace ZAR {

class SavedRunPart;
class ZARPlayer;

class ZARGameController : public platform::Component {
    NR_COMPONENT(ZARGameController, platform::Component)
public:
    std::string playerTag = "Player";
    platform::ObjectRef playerObject;              // found by tag at start; a preset one stays otherwise
    std::vector<platform::ObjectRef> parallaxObjects; // nearer layers first
    float parallaxStrength = 0.2f;
    int score = 0;
    platform::ObjectRef scoreObject;       // its child "Text" shows the score
    platform::ObjectRef levelNumberObject; // optional; its child "Text" shows "LVL n"
    platform::ObjectRef topBarObject;      // optional; told "SetScore" on each change, for its pop
    float scoreMultiplier = 1;
    platform::AudioClipRef gameOverSound, gameOverSound2;
    platform::Rect spawnArea{-8, -4, 8, 4}; // reference for spawns around the play field
    platform::Rect moveArea{-8, -4, 8, 4};  // the ship's, copied at start: spawns inside and drops
    int currentWave = 0;                    // 0-based; the wave count means the waves are exhausted
    platform::Ref<ZARWaves> wavesList;
    Types::EndlessMode endlessMode;
    platform::ObjectRef waveMessageObject; // optional banner: child "Text" and an Animation
    platform::ObjectRef victoryScreen, defeatScreen, gameOverScreen, bossDefeatScreen;
    platform::ObjectRef optionsScreen;     // optional overlay toggled by ToggleOptions
    platform::ObjectRef optionsButton, inventoryMenu; // optional; hidden while an end screen is up
    bool saveProgress = false;
    platform::AudioClipRef audioWave; // optional; played as a wave starts
    bool isPaused = false;            // stops parallax and wave handling (not the clock)
    float gameSpeed = 1;              // time scale used when play resumes
    platform::AudioClipRef victorySound, victorySound2;

    void Start() override;
    void Update() override;

    void WaveCleared();
    void RepeatWave();
    void BossDefeated();
    void ShowBossDefeatScreen();
    void GameOver();
    void AddScore(int addValue);
    void SetScoreMultiplier(float setValue);
    void PauseGame();
    void UnpauseGame();
    void ToggleOptions();
    void LoadProgress();
    void SaveProgress();
    void ClearProgress();
    void DropInitialItems();
    void GameSpeed(float setValue);

    platform::Sequence StartWave();
    platform::Sequence Victory();
    platform::Sequence Defeat();
    // Waits `time` seconds of game time; every wait of the other sequences goes through it.
    platform::Sequence WaitASec(float time);

    int WaveCount() const;
    bool WaveIsCleared() const { return waveIsCleared; }
    // Whether clearing the last wave now wins the game rather than starting a repeat.
    bool EndsAfterLastWave() const;
    bool IsPlayerDead() const { return isPlayerDead; }
    const std::string& LeadingZeroes() const { return leadingZeroes; }

private:
    // The wave at currentWave, or null (logged with the caller's name) when there is none.
    Types::WaveGameObject* CurrentWave(std::string_view caller) const;
    ZARPlayer* Player() const;
    // The components that keep a number in the saved run: on "Background", then on this object.
    std::array<SavedRunPart*, 2> RunParts() const;
    platform::Vec3 SpawnPosition(const Types::Spawn& s) const;
    void SpawnFrom(Types::Spawn& s);
    void SetChildText(const platform::ObjectRef& holder, std::string_view path, const std::string& text) const;
    void PlaySound(const platform::AudioClipRef& clip) const;
    std::string Key(std::string_view word) const;

    std::string leadingZeroes;
    bool waveIsCleared = false;
    bool isPlayerDead = false;
};

} // namespace ZAR
