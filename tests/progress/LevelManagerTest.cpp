/*
 * LevelManager keeps the player's progress through static functions that read and write
 * Preferences under keys such as "level5isUnlocked" or "level4wins". The tests call those
 * functions and also touch the raw keys, so the names and values in a player's saved data are
 * fixed as well as the results. The fixture gives each test an empty directory and an engine with
 * a PreferenceStore on it, and Restart reopens that directory as a new run would. The last two
 * tests need no engine: they check static fields and the lookup in a SliderLevelPack.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <limits>
#include <optional>

#include "platform/Log.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "platform/Preferences.h"
#include "progress/LevelManager.h"
#include "progress/SliderLevelPack.h"

using platform::LogCapture;
using platform::Preferences;
namespace fs = std::filesystem;

namespace {

// The ends of the 32-bit range, used to show that sums and counters stop at the limit instead of
// wrapping.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// Each test starts from a fresh install in its own directory.
class LevelManagerTest : public testing::Test {
protected:
    // The process id and the counter keep parallel runs and successive tests in separate
    // directories. The directory is cleared first because an earlier process with the same id may
    // have left one behind.
    void SetUp() override {
        static std::atomic<int> counter{0};
        dir = fs::temp_directory_path() /
              ("nr-progress-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(dir);
        Restart();
        // Static fields outlive the engine, so a value set by an earlier test would otherwise leak
        // into this one.
        LevelManager::cardSetName.clear();
        LevelManager::currentBackgroundTextureIndex = -1;
    }
    void TearDown() override {
        // The engine goes first, so that no store is left working on a directory that is being
        // deleted.
        engine.reset();
        fs::remove_all(dir);
    }
    // The next run of the game: a fresh engine whose store reads what was saved.
    void Restart() {
        // Assigning alone would build the new engine before destroying the old one, and two would
        // exist for a moment.
        engine.reset();
        engine = std::make_unique<platform::Engine>();
        engine->Add<platform::PreferenceStore>(dir);
    }
    // Absent keys as nullopt, so "nothing written" is visible.
    static std::optional<int32_t> Stored(const std::string& key) {
        if (!Preferences::HasKey(key)) return std::nullopt;
        return Preferences::GetInt(key, 0);
    }
    // An empty value deletes the key, so a table row can start from "no record" even after an
    // earlier row has written one.
    static void Store(const std::string& key, std::optional<int32_t> v) {
        if (v) Preferences::SetInt(key, *v);
        else Preferences::DeleteKey(key);
    }
    fs::path dir;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(LevelManagerTest, AFreshInstallHasOnlyLevelOneOpen) {
    EXPECT_TRUE(LevelManager::IsUnlocked(1));
    EXPECT_FALSE(LevelManager::IsUnlocked(2));
    EXPECT_FALSE(LevelManager::IsBeaten(1));
    EXPECT_EQ(LevelManager::GetAvailableCoins(), 0);
    // This is 0 although level 1 is open, because the lookup goes by stored flags and level 1
    // needs none.
    EXPECT_EQ(LevelManager::GetLastUnlockedLevelNumber(), 0);
    EXPECT_TRUE(LevelManager::IsPreviousLevelUnlocked(1));
    // Level 2 passes because level 1 is open without a flag; level 3 fails because it depends on
    // level 2's missing flag.
    EXPECT_TRUE(LevelManager::IsPreviousLevelUnlocked(2));
    EXPECT_FALSE(LevelManager::IsPreviousLevelUnlocked(3));
    // Levels 0 and -4 pass with nothing stored, while level 1 is looked up under level 0's flag
    // and fails until that is set.
    EXPECT_TRUE(LevelManager::IsPreviousLevelBeaten(0));
    EXPECT_TRUE(LevelManager::IsPreviousLevelBeaten(-4));
    EXPECT_FALSE(LevelManager::IsPreviousLevelBeaten(1));
    EXPECT_TRUE(Preferences::GetString("selectedCardSetName", "").empty());
}

TEST_F(LevelManagerTest, FlagsUseTheirKeysAndOnlyOneMeansTrue) {
    LevelManager::SetUnlocked(5);
    // A negative number goes into the key as it is, minus sign included.
    LevelManager::SetBeaten(-2);
    EXPECT_EQ(Stored("level5isUnlocked"), 1);
    EXPECT_EQ(Stored("level-2isBeaten"), 1);
    EXPECT_TRUE(LevelManager::IsUnlocked(5));
    EXPECT_TRUE(LevelManager::IsBeaten(-2));
    EXPECT_TRUE(LevelManager::IsPreviousLevelUnlocked(6));
    EXPECT_TRUE(LevelManager::IsPreviousLevelBeaten(-1));

    Preferences::SetInt("level2isUnlocked", 1);
    EXPECT_TRUE(LevelManager::IsPreviousLevelUnlocked(3)) << "level 3 follows level 2's flag";
    Preferences::SetInt("level0isBeaten", 1);
    EXPECT_TRUE(LevelManager::IsPreviousLevelBeaten(1)) << "level 1 reads level0isBeaten";

    // A flag counts only when it is exactly 1, so neither 2 nor -1 opens or beats a level.
    Preferences::SetInt("level7isUnlocked", 2);
    Preferences::SetInt("level7isBeaten", -1);
    EXPECT_FALSE(LevelManager::IsUnlocked(7));
    EXPECT_FALSE(LevelManager::IsBeaten(7));
    EXPECT_FALSE(LevelManager::IsPreviousLevelUnlocked(8));
    Preferences::SetInt("level1isUnlocked", 0);
    EXPECT_TRUE(LevelManager::IsUnlocked(1)) << "level 1 is open whatever is stored";
}

TEST_F(LevelManagerTest, TheLastUnlockedLevelLooksAtZeroToTwentySix) {
    struct Case {
        std::vector<int> unlocked;
        int expected;
    };
    // The highest flag within the range wins, in whatever order the flags were set: 3 and 10 give
    // 10. Flags above 26 are not looked at, so 27 alone gives 0, and 28 with 2 gives 2.
    const std::vector<Case> cases = {
        {{}, 0}, {{0}, 0}, {{3, 10}, 10}, {{26, 4}, 26}, {{27}, 0}, {{28, 2}, 2},
    };
    for (const auto& c : cases) {
        // Flags left by an earlier row would hide lower ones: the 10 of the third row would
        // outrank the 2 of the last.
        Preferences::DeleteAll();
        for (int n : c.unlocked) LevelManager::SetUnlocked(n);
        // If any nonzero value counted, this would raise the result to 15 in every row that
        // expects less.
        Preferences::SetInt("level15isUnlocked", 3); // not a set flag
        EXPECT_EQ(LevelManager::GetLastUnlockedLevelNumber(), c.expected) << testing::PrintToString(c.unlocked);
    }
}

// One kind of per-level record: a label for failure messages, the text that follows "level4" in
// its key, and the function that reads it.
struct RecordKind {
    const char* name;
    std::string suffix;
    std::function<int32_t(int32_t)> read;
};

// The best score has no suffix, so its key is the bare "level4", the common start of the other
// three. The list is built on the first call and shared afterwards.
const std::vector<RecordKind>& RecordKinds() {
    static const std::vector<RecordKind> kinds = {
        {"best score", "", LevelManager::GetBestScore},
        {"best percentile", "percentile", LevelManager::GetBestPercentile},
        {"wins", "wins", LevelManager::GetNumberOfWins},
        {"losses", "loses", LevelManager::GetNumberOfLoses},
    };
    return kinds;
}

TEST_F(LevelManagerTest, RecordsReadNonPositiveOrMissingValuesAsZero) {
    struct Case {
        std::optional<int32_t> stored;
        int32_t reads;
    };
    const std::vector<Case> cases = {{std::nullopt, 0}, {-5, 0}, {0, 0}, {kMin, 0}, {7, 7}, {kMax, kMax}};
    for (const auto& kind : RecordKinds()) {
        for (const auto& c : cases) {
            const std::string key = "level4" + kind.suffix;
            Store(key, c.stored);
            EXPECT_EQ(kind.read(4), c.reads) << kind.name << " stored " << testing::PrintToString(c.stored);
            // Level 5 has no record of its own and must still read 0 while level 4 holds 7 or the
            // maximum.
            EXPECT_EQ(kind.read(5), 0) << kind.name << ": another level's record";
        }
    }
}

TEST_F(LevelManagerTest, BestValuesAreStoredOnlyWhenStrictlyHigher) {
    struct Saver {
        const char* name;
        std::string key;
        std::function<void(int32_t, int32_t)> save;
    };
    const std::vector<Saver> savers = {
        {"score", "level4", LevelManager::SaveIfHighScore},
        {"percentile", "level4percentile", LevelManager::SaveIfHighPercentile},
    };
    struct Case {
        std::optional<int32_t> before;
        int32_t newValue;
        std::optional<int32_t> after;
    };
    // The new value is compared with what the getter reports, not with the raw number. A stored -5
    // reads as 0, so 1 replaces it, but -1 does not, although -1 is greater than -5. For the same
    // reason a 0 over a missing record writes nothing and the key stays absent.
    const std::vector<Case> cases = {
        {std::nullopt, 0, std::nullopt}, // nothing written for 0
        {std::nullopt, -3, std::nullopt},
        {std::nullopt, 120, 120},
        {120, 120, 120},
        {120, 121, 121},
        {120, 50, 120},
        {-5, 1, 1},     // a negative record counts as none
        {-5, -1, -5},   // and is not replaced by another non-positive value
        {0, 0, 0},
        {kMax - 1, kMax, kMax},
    };
    for (const auto& s : savers) {
        for (const auto& c : cases) {
            Store(s.key, c.before);
            s.save(4, c.newValue);
            EXPECT_EQ(Stored(s.key), c.after)
                << s.name << " before " << testing::PrintToString(c.before) << " new " << c.newValue;
        }
    }
    EXPECT_FALSE(Preferences::HasKey("level5")) << "only the given level's key is touched";

    // Created after the table has run, so the line found can come only from the one call below.
    LogCapture log;
    LevelManager::SaveIfHighPercentile(4, 10);
    EXPECT_TRUE(log.Has("SaveIfHighPercentile levelNumber=4")) << log.Joined();
}

TEST_F(LevelManagerTest, CountingAGameStartsAtOneOverNoRecordAndNeverWraps) {
    struct Counter {
        std::string key;
        std::function<void(int32_t)> add;
        std::string logLine;
    };
    // The two log lines differ in form, one with "=" and one with a space, and each is matched as
    // it stands.
    const std::vector<Counter> counters = {
        {"level2wins", LevelManager::AddWinningGame, "AddWinningGame levelNumber=2"},
        {"level2loses", LevelManager::AddLosingGame, "AddLosingGame levelNumber 2"},
    };
    struct Case {
        std::optional<int32_t> before;
        int32_t after;
    };
    // The count goes up from the value as read: -4 reads as 0 and becomes 1, not -3. At the
    // maximum it stays where it is.
    const std::vector<Case> cases = {{std::nullopt, 1}, {0, 1}, {-4, 1}, {5, 6}, {kMax, kMax}};
    for (const auto& counter : counters) {
        for (const auto& c : cases) {
            Store(counter.key, c.before);
            // A new capture for each call keeps a line from an earlier row from satisfying the
            // check.
            LogCapture log;
            counter.add(2);
            EXPECT_EQ(Stored(counter.key), c.after) << counter.key << " from " << testing::PrintToString(c.before);
            EXPECT_TRUE(log.Has(counter.logLine)) << log.Joined();
        }
    }
}

TEST_F(LevelManagerTest, GamesPlayedAndTheWinningRatio) {
    EXPECT_EQ(LevelManager::GetNumberOfGamesPlayed(3), 0);
    // With no games the ratio is defined as 0, which avoids dividing zero by zero.
    EXPECT_EQ(LevelManager::GetWinningLosingRatio(3), 0.0f);
    for (int i = 0; i < 3; ++i) LevelManager::AddWinningGame(3);
    LevelManager::AddLosingGame(3);
    EXPECT_EQ(LevelManager::GetNumberOfGamesPlayed(3), 4);
    // The ratio is wins over all games played, not wins over losses: 3 of 4 gives 0.75.
    EXPECT_FLOAT_EQ(LevelManager::GetWinningLosingRatio(3), 0.75f);

    // A negative count reads as 0, which leaves 3 wins in 3 games.
    Preferences::SetInt("level3loses", -9);
    EXPECT_EQ(LevelManager::GetNumberOfGamesPlayed(3), 3);
    EXPECT_FLOAT_EQ(LevelManager::GetWinningLosingRatio(3), 1.0f);

    Preferences::SetInt("level3wins", kMax);
    Preferences::SetInt("level3loses", kMax);
    EXPECT_EQ(LevelManager::GetNumberOfGamesPlayed(3), kMax) << "the sum saturates instead of wrapping";
    // The ratio must not divide by the saturated total: the maximum over itself would give 1,
    // while the true sum of both counts gives one half.
    EXPECT_FLOAT_EQ(LevelManager::GetWinningLosingRatio(3), 0.5f);
}

TEST_F(LevelManagerTest, CoinsNeverGoBelowZeroExceptWhenSetOutright) {
    enum class Op { Add, Remove };
    struct Case {
        int32_t start;
        Op op;
        int32_t amount;
        int32_t expected;
    };
    // The result is clamped to the range from 0 to the maximum, whatever the sign of the amount.
    // From 30, adding -100 gives 0 and removing -5 gives 35. From -10, adding 5 gives -5 and so 0.
    // Removing the minimum from 0 should give 2147483648, one more than fits, so it ends at the
    // maximum; negating the amount in 32 bits would overflow.
    const std::vector<Case> cases = {
        {30, Op::Add, -100, 0}, {30, Op::Remove, 40, 0},         {30, Op::Add, 5, 35},
        {30, Op::Remove, 5, 25}, {30, Op::Remove, -5, 35},       {-10, Op::Add, 5, 0},
        {kMax, Op::Add, 1, kMax}, {0, Op::Remove, kMin, kMax},   {kMin, Op::Add, kMin, 0},
    };
    for (const auto& c : cases) {
        LevelManager::SetAvailableCoins(c.start);
        if (c.op == Op::Add) LevelManager::AddCoins(c.amount);
        else LevelManager::RemoveCoins(c.amount);
        EXPECT_EQ(LevelManager::GetAvailableCoins(), c.expected)
            << c.start << (c.op == Op::Add ? " + " : " - ") << c.amount;
        EXPECT_EQ(Stored(LevelManager::COINS_KEY), c.expected);
    }
    LevelManager::SetAvailableCoins(-7);
    EXPECT_EQ(LevelManager::GetAvailableCoins(), -7) << "a set balance is stored unchanged";
    // The literal key is used here on purpose beside COINS_KEY above: renaming the key would lose
    // the coins of existing players.
    EXPECT_EQ(Stored("coins"), -7);
}

TEST_F(LevelManagerTest, LevelNamesMapToPositionsInTheNameList) {
    struct Case {
        std::string name;
        int32_t expected;
    };
    // The result is a zero-based position, so "level-1" gives 0 and "level-27" gives 26. What
    // follows the first six characters is compared as text, so "01" does not match "1". Those six
    // characters themselves are not checked, which is why "xxxxx-5" gives 4.
    const std::vector<Case> cases = {
        {"level-1", 0},   {"level-27", 26}, {"level-28", -1}, {"GameScene", -1}, {"level-01", -1},
        {"level-0", -1},  {"level-", -1},   {"level", -1},    {"", -1},          {"xxxxx-5", 4},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(LevelManager::GetLevelNumber(c.name), c.expected) << c.name;
        // Fatal, because the next line reads the first entry and an empty log has none.
        ASSERT_FALSE(log.Lines().empty());
        EXPECT_EQ(log.Lines()[0].text, "GetLevelNumber of " + c.name);
        if (c.expected >= 0) EXPECT_TRUE(log.Has("returning " + std::to_string(c.expected))) << log.Joined();
        else EXPECT_EQ(log.Count("returning"), 0) << c.name;
    }
}

TEST_F(LevelManagerTest, LevelNamesReadAsNumbersOrMinusOne) {
    struct Case {
        std::string name;
        int32_t expected;
    };
    // Unlike GetLevelNumber this returns the number itself, so "level-12" gives 12 and "level--3"
    // gives -3. The whole rest of the name must be a number: a trailing letter, a leading space,
    // an empty rest or a value beyond 32 bits gives -1. Names shorter than the prefix give -1 as
    // well.
    const std::vector<Case> cases = {
        {"level-12", 12},    {"level-0", 0},     {"level--3", -3},       {"level-abc", -1},
        {"level-12x", -1},   {"level- 1", -1},   {"level-", -1},         {"lvl", -1},
        {"", -1},            {"level-2147483647", kMax}, {"level-99999999999", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(LevelManager::GetLevelNumberFromLevelName(c.name), c.expected) << c.name;
}

TEST_F(LevelManagerTest, BackgroundIndexIsKeptPerCardSetAndInMemory) {
    LevelManager::SetBackgroundTextureIndex("Forest", 3);
    EXPECT_EQ(Stored("ForestbackgroundTextureIndex"), 3);
    EXPECT_FALSE(Preferences::HasKey("backgroundTextureIndex")) << "the argument, not cardSetName, names the key";
    // SetUp left cardSetName empty, so the getter looks for the bare key, finds none and falls
    // back to the index in memory. The check after it shows that reading does not write the key.
    EXPECT_EQ(LevelManager::GetCurrentBackgroundTextureIndex(), 3) << "no key for the unset card set: memory wins";
    EXPECT_FALSE(Preferences::HasKey("backgroundTextureIndex"));

    LevelManager::cardSetName = "Desert";
    Preferences::SetInt("DesertbackgroundTextureIndex", 0);
    EXPECT_EQ(LevelManager::GetCurrentBackgroundTextureIndex(), 0) << "a stored 0 is a real choice";
    // Reading a stored index also copies it into memory, so the 3 from before is gone there.
    EXPECT_EQ(LevelManager::currentBackgroundTextureIndex, 0);
    LevelManager::cardSetName = "Forest";
    // The 3 can come only from Forest's own key now, since memory holds Desert's 0.
    EXPECT_EQ(LevelManager::GetCurrentBackgroundTextureIndex(), 3);
}

TEST_F(LevelManagerTest, ProgressSurvivesARestartOfTheGame) {
    LevelManager::SetUnlocked(3);
    LevelManager::SetBeaten(2);
    LevelManager::AddCoins(10);
    LevelManager::SaveIfHighScore(1, 4200);
    // The new store knows nothing but what is in the directory, so the values must be written
    // before the restart.
    ASSERT_TRUE(Preferences::Save());
    Restart();
    EXPECT_TRUE(LevelManager::IsUnlocked(3));
    EXPECT_TRUE(LevelManager::IsBeaten(2));
    EXPECT_EQ(LevelManager::GetAvailableCoins(), 10);
    EXPECT_EQ(LevelManager::GetBestScore(1), 4200);
    EXPECT_EQ(LevelManager::GetLastUnlockedLevelNumber(), 3);
}

TEST(LevelManagerFields, StartWithTheirInitialValues) {
    EXPECT_FALSE(LevelManager::mInstance);
    EXPECT_EQ(LevelManager::prefix, "level-");
    EXPECT_EQ(LevelManager::levelNo, -1);
    EXPECT_FALSE(LevelManager::shouldDoRandomAlgorithm);
    EXPECT_EQ(LevelManager::clickedLevelButtonNumber, -1);
    EXPECT_EQ(LevelManager::targetFrameRate, 30);
    EXPECT_EQ(LevelManager::COINS_KEY, "coins");
    // Coins to buy a level, by ranges of level numbers.
    struct Range {
        int first, last, coins;
    };
    // The ranges join without a gap from level 1 to 27. Both arrays start at level 1, hence the
    // index level - 1: level 5 is at index 4 and costs 20 coins.
    const Range ranges[] = {{1, 1, 0}, {2, 2, 5}, {3, 4, 10}, {5, 6, 20}, {7, 18, 25}, {19, 22, 30}, {23, 27, 40}};
    for (const auto& r : ranges)
        for (int level = r.first; level <= r.last; ++level) {
            EXPECT_EQ(LevelManager::levelCoinsRequirement[level - 1], r.coins) << "level " << level;
            EXPECT_EQ(LevelManager::levelPrefabs[level - 1], std::to_string(level));
        }
}

TEST(SliderLevelPack, FindsTheFirstEntryOfALevelNumber) {
    SliderLevelPack pack;
    EXPECT_EQ(pack.GetLevelPackDataForLevelNumber(1), nullptr);
    // Two entries share number 5, and the earlier one, "b", has to be returned. A number without
    // an entry gives a null pointer, so callers must check before use.
    pack.levels = {{.title = "a", .levelNumber = 2}, {.title = "b", .levelNumber = 5}, {.title = "c", .levelNumber = 5}};
    const SliderLevelPackData* found = pack.GetLevelPackDataForLevelNumber(5);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->title, "b");
    EXPECT_EQ(pack.GetLevelPackDataForLevelNumber(3), nullptr);
}

} // namespace
