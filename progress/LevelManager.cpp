/*
 * Stores progress as integers in Preferences, under keys built from "level", the level number and
 * a suffix that names the kind of value. Yes/no states go through Flag, while scores, percentiles
 * and game counts share Record for reading and SaveIfHigher or Count for writing. Coins sit under
 * one key of their own, and adding or removing them reads the balance, limits the result and
 * writes it back. Apart from the stored values, the static fields carry the selected card set,
 * level and background index, and two parsers turn a level name back into a position or number.
 */
#include "progress/LevelManager.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

using platform::Log;
using platform::Preferences;

namespace {

std::array<std::string, LevelManager::kLevelCount> NumberNames() {
    std::array<std::string, LevelManager::kLevelCount> names;
    for (int k = 0; k < LevelManager::kLevelCount; ++k) names[k] = std::to_string(k + 1);
    return names;
}

// Key(3, "wins") gives "level3wins"; with no suffix, "level3" is the key of the best score.
// Changing this format would orphan values already stored.
std::string Key(int32_t levelNumber, const char* suffix = "") { return "level" + std::to_string(levelNumber) + suffix; }

// Only exactly 1 counts as set; a missing key or another number reads as false.
bool Flag(const std::string& key) { return Preferences::GetInt(key, 0) == 1; }

// Scores, percentiles and counters: a missing or non-positive value is no record.
int32_t Record(const std::string& key) {
    int32_t v = Preferences::GetInt(key, 0);
    return v > 0 ? v : 0;
}

// Record never returns less than 0, so a zero or negative value is not written over an empty
// record. With 40 stored, 40 changes nothing and 41 replaces it.
void SaveIfHigher(const std::string& key, int32_t newValue) {
    if (newValue > Record(key)) Preferences::SetInt(key, newValue);
}

void Count(const std::string& key) {
    // Starting from Record means a negative stored count restarts at 0 and is saved as 1.
    int32_t v = Record(key);
    // Saturate rather than wrap into a negative count.
    Preferences::SetInt(key, v == std::numeric_limits<int32_t>::max() ? v : v + 1);
}

// Takes 64 bits so that callers can do the sum before it is limited: 5 - 8 becomes 0, and
// 2147483647 + 10 stays 2147483647.
int32_t ClampCoins(int64_t coins) {
    return static_cast<int32_t>(std::clamp<int64_t>(coins, 0, std::numeric_limits<int32_t>::max()));
}

} // namespace

platform::Ref<LevelManager> LevelManager::mInstance;
std::string LevelManager::cardSetName;
std::string LevelManager::boardName;
std::string LevelManager::prefix = "level-";
int32_t LevelManager::levelNo = -1;
bool LevelManager::shouldDoRandomAlgorithm = false;
int32_t LevelManager::clickedLevelButtonNumber = -1;
int32_t LevelManager::targetFrameRate = 30;
int32_t LevelManager::currentBackgroundTextureIndex = -1;
std::array<std::string, LevelManager::kLevelCount> LevelManager::levelPrefabs = NumberNames();
std::array<int32_t, LevelManager::kLevelCount> LevelManager::levelCoinsRequirement = {
    0, 5, 10, 10, 20, 20, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 30, 30, 30, 30, 40, 40, 40, 40, 40};
const std::string LevelManager::COINS_KEY = "coins";

// Level 1 is open without a stored flag, so a new player has a level to start with.
bool LevelManager::IsUnlocked(int32_t levelNumber) { return levelNumber == 1 || Flag(Key(levelNumber, "isUnlocked")); }

void LevelManager::SetUnlocked(int32_t levelNumber) { Preferences::SetInt(Key(levelNumber, "isUnlocked"), 1); }

bool LevelManager::IsBeaten(int32_t levelNumber) { return Flag(Key(levelNumber, "isBeaten")); }

void LevelManager::SetBeaten(int32_t levelNumber) { Preferences::SetInt(Key(levelNumber, "isBeaten"), 1); }

// For level 2 the previous one is level 1, which is open without a flag, so numbers below 3 are
// answered without the store. Level 3 reads "level2isUnlocked".
bool LevelManager::IsPreviousLevelUnlocked(int32_t levelNumber) {
    return levelNumber < 3 || Flag(Key(levelNumber - 1, "isUnlocked"));
}

bool LevelManager::IsPreviousLevelBeaten(int32_t levelNumber) {
    return levelNumber < 1 || Flag(Key(levelNumber - 1, "isBeaten"));
}

int32_t LevelManager::GetLastUnlockedLevelNumber() {
    for (int32_t n = static_cast<int32_t>(levelPrefabs.size()) - 1; n >= 0; --n)
        if (Flag(Key(n, "isUnlocked"))) return n;
    return 0;
}

int32_t LevelManager::GetBestScore(int32_t levelNumber) { return Record(Key(levelNumber)); }

void LevelManager::SaveIfHighScore(int32_t levelNumber, int32_t newScore) { SaveIfHigher(Key(levelNumber), newScore); }

int32_t LevelManager::GetBestPercentile(int32_t levelNumber) { return Record(Key(levelNumber, "percentile")); }

void LevelManager::SaveIfHighPercentile(int32_t levelNumber, int32_t newPercentile) {
    Log::Info("SaveIfHighPercentile levelNumber=", levelNumber);
    SaveIfHigher(Key(levelNumber, "percentile"), newPercentile);
}

void LevelManager::AddWinningGame(int32_t levelNumber) {
    Log::Info("AddWinningGame levelNumber=", levelNumber);
    Count(Key(levelNumber, "wins"));
}

void LevelManager::AddLosingGame(int32_t levelNumber) {
    Log::Info("AddLosingGame levelNumber ", levelNumber);
    Count(Key(levelNumber, "loses"));
}

int32_t LevelManager::GetNumberOfWins(int32_t levelNumber) { return Record(Key(levelNumber, "wins")); }

int32_t LevelManager::GetNumberOfLoses(int32_t levelNumber) { return Record(Key(levelNumber, "loses")); }

int32_t LevelManager::GetNumberOfGamesPlayed(int32_t levelNumber) {
    // Two 32-bit counts can add up to more than int32_t holds, so they are summed in 64 bits and
    // capped.
    int64_t sum = int64_t{GetNumberOfWins(levelNumber)} + GetNumberOfLoses(levelNumber);
    return static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
}

float LevelManager::GetWinningLosingRatio(int32_t levelNumber) {
    // A double holds 32-bit counts and their sum exactly. 3 wins and 1 loss give 0.75, and the
    // test for 0 avoids dividing by zero.
    double wins = GetNumberOfWins(levelNumber);
    double sum = wins + GetNumberOfLoses(levelNumber);
    return sum == 0 ? 0.0f : static_cast<float>(wins / sum);
}

int32_t LevelManager::GetAvailableCoins() { return Preferences::GetInt(COINS_KEY, 0); }

void LevelManager::SetAvailableCoins(int32_t coins) { Preferences::SetInt(COINS_KEY, coins); }

void LevelManager::AddCoins(int32_t coinsToAdd) {
    // Widening one operand before the addition is what prevents overflow. A negative amount takes
    // coins away, down to 0.
    Preferences::SetInt(COINS_KEY, ClampCoins(int64_t{GetAvailableCoins()} + coinsToAdd));
}

void LevelManager::RemoveCoins(int32_t coinsToRemove) {
    Preferences::SetInt(COINS_KEY, ClampCoins(int64_t{GetAvailableCoins()} - coinsToRemove));
}

// The prefix is cut off by its length, and the rest must equal an entry exactly. "level-5" leaves
// "5", found at index 4, so the result is one less than GetLevelNumberFromLevelName gives;
// "level-05" matches nothing.
int32_t LevelManager::GetLevelNumber(const std::string& levelName) {
    Log::Info("GetLevelNumber of ", levelName);
    if (levelName.size() < prefix.size()) return -1;
    const std::string rest = levelName.substr(prefix.size());
    for (size_t k = 0; k < levelPrefabs.size(); ++k) {
        if (levelPrefabs[k] == rest) {
            Log::Info("returning ", k);
            return static_cast<int32_t>(k);
        }
    }
    return -1;
}

int32_t LevelManager::GetLevelNumberFromLevelName(const std::string& levelName) {
    if (levelName.size() > prefix.size()) {
        const char* first = levelName.data() + prefix.size();
        const char* last = levelName.data() + levelName.size();
        int32_t n = 0;
        auto r = std::from_chars(first, last, n);
        // Parsing must succeed and use up the whole rest: "level-12" gives 12, while "level-12a"
        // stops early and a number too large for int32_t sets an error, so both end in the
        // warning. The number is not checked against kLevelCount.
        if (r.ec == std::errc() && r.ptr == last) return n;
    }
    Log::Warning("GetLevelNumberFromLevelName: no level number in ", levelName);
    return -1;
}

int32_t LevelManager::GetCurrentBackgroundTextureIndex() {
    const std::string key = cardSetName + "backgroundTextureIndex";
    // A stored index also replaces the shared one, so it becomes the fallback for the next card
    // set that has none stored.
    if (Preferences::HasKey(key)) currentBackgroundTextureIndex = Preferences::GetInt(key, currentBackgroundTextureIndex);
    return currentBackgroundTextureIndex;
}

// The parameter hides the static field of the same name: the index is stored for the set passed
// in, which need not be the selected one, yet the shared index changes either way.
void LevelManager::SetBackgroundTextureIndex(const std::string& cardSetName, int32_t index) {
    currentBackgroundTextureIndex = index;
    Preferences::SetInt(cardSetName + "backgroundTextureIndex", index);
}

void LevelManager::Reflect(platform::TypeBuilder<LevelManager>&) {}

// A later component replaces the earlier one here; the static methods work without an instance.
void LevelManager::Awake() { mInstance = this; }
