#pragma once
// The player's stored progress (unlocked and beaten levels, best score and percentile, wins, losses,
// coins, background choice per card set) and the level hand-over between screens.
// Every query reads the preferences store and every change writes it at once (no cache); the store is
// flushed to disk by whoever saves it at quit. The shared fields live for the whole process and are
// never stored. Level numbers count from 1; integers are 32-bit. Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "platform/Component.h"

// Placed in a scene, the component only records itself as the current instance on creation.
class LevelManager : public platform::Component {
    NR_COMPONENT(LevelManager, platform::Component)
public:
    void Awake() override;

    static constexpr int kLevelCount = 27;

    static platform::Ref<LevelManager> mInstance; // the component created last; null once it is gone
    static std::string cardSetName;       // selected card set; prefixes the background key ("" when unset)
    static std::string boardName;         // scene a chosen card set leads to
    static std::string prefix;            // "level-", the prefix of level names
    static int32_t levelNo;               // level being played or about to be; -1 at start
    static bool shouldDoRandomAlgorithm;  // card-set screen option
    static int32_t clickedLevelButtonNumber; // locked level whose button was pressed last, or -1
    static int32_t targetFrameRate;       // frames per second the game screen asks for
    static int32_t currentBackgroundTextureIndex; // last background index read or written, -1 at start
    static std::array<std::string, kLevelCount> levelPrefabs;      // "1" ... "27"
    static std::array<int32_t, kLevelCount> levelCoinsRequirement; // coins to buy level k + 1
    static const std::string COINS_KEY;   // "coins"

    static bool IsUnlocked(int32_t levelNumber);
    static void SetUnlocked(int32_t levelNumber);
    static bool IsBeaten(int32_t levelNumber);
    static void SetBeaten(int32_t levelNumber);
    static bool IsPreviousLevelUnlocked(int32_t levelNumber);
    static bool IsPreviousLevelBeaten(int32_t levelNumber);
    // Highest n from 26 down to 0 whose unlock flag is set, else 0.
    static int32_t GetLastUnlockedLevelNumber();

    // Records: a missing or non-positive stored value reads as 0.
    static int32_t GetBestScore(int32_t levelNumber);
    static void SaveIfHighScore(int32_t levelNumber, int32_t newScore);
    static int32_t GetBestPercentile(int32_t levelNumber);
    static void SaveIfHighPercentile(int32_t levelNumber, int32_t newPercentile);
    static void AddWinningGame(int32_t levelNumber);
    static void AddLosingGame(int32_t levelNumber);
    static int32_t GetNumberOfWins(int32_t levelNumber);
    static int32_t GetNumberOfLoses(int32_t levelNumber);
    static int32_t GetNumberOfGamesPlayed(int32_t levelNumber);
    // wins / (wins + losses), 0 when no game was counted.
    static float GetWinningLosingRatio(int32_t levelNumber);

    static int32_t GetAvailableCoins();
    static void SetAvailableCoins(int32_t coins);  // stored as given, even negative
    static void AddCoins(int32_t coinsToAdd);       // never below 0
    static void RemoveCoins(int32_t coinsToRemove); // never below 0

    // Position in levelPrefabs (from 0) of the name after the prefix, or -1 (also for short names).
    static int32_t GetLevelNumber(const std::string& levelName);
    // The text after the prefix as a decimal integer, or -1 when it is not one.
    static int32_t GetLevelNumberFromLevelName(const std::string& levelName);

    // The current card set's stored background index, else the last one known.
    static int32_t GetCurrentBackgroundTextureIndex();
    static void SetBackgroundTextureIndex(const std::string& cardSetName, int32_t index);
};
