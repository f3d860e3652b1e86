/*
 * Checks the preference store against a real temporary directory: exact round trips, typed keys,
 * backups, damaged or unreadable files, limited write rate and the choice of the default
 * directory. Most tests use the static Preferences calls, which act on the store of the current
 * engine, and then Restart(), so that later reads have to come from disk. A restart drops whatever
 * was not saved, so a value meant to survive needs a successful Save() first. The data lives in
 * prefs.json, with the content of the save before it in prefs.json.bak.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <cstring>
#include <random>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <vector>

#include "NoFreeDescriptors.h"
#include "TextFiles.h"
#include "platform/Log.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "platform/Preferences.h"

using namespace platform;
namespace fs = std::filesystem;

using testing_support::ReadText;
using testing_support::WriteText;

namespace {

// Sorted because a directory iterator gives its entries in no fixed order, and one test compares
// the whole list.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Matches on the prefix alone, since the store picks the rest of the name when it sets a bad file
// aside.
std::vector<std::string> CorruptCopies(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& n : Names(dir))
        if (n.rfind("prefs.json.corrupt-", 0) == 0) out.push_back(n);
    return out;
}

// Compares the bytes because == would call 0.0 and -0.0 equal, and a lost sign must fail the test.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The value 7 marks this text: a test that reads 7 for "coins" knows the data came from here,
// whether it was written as the main file or as the backup.
const char* kGood = R"({"version":1,"entries":{"coins":{"t":"int","v":7}}})";

class PreferencesTest : public testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id separates test programs running at the same time, and the counter
        // separates the tests within one process.
        dir = fs::temp_directory_path() /
              ("nr-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(dir);
        fs::create_directories(dir);
        Restart();
    }
    void TearDown() override {
        // The engine, and the store with it, goes before the directory it works in is removed.
        engine.reset();
        fs::remove_all(dir);
    }
    // What the next run of the game would see: a fresh engine, whose store has read nothing yet.
    void Restart() {
        // Destroys the old engine first; the assignment alone would build the new one while the
        // old one is still alive.
        engine.reset();
        engine = std::make_unique<Engine>();
        engine->Add<PreferenceStore>(dir);
    }

    fs::path File() const { return dir / "prefs.json"; }
    fs::path Backup() const { return dir / "prefs.json.bak"; }
    // The temp file a save left behind (each save has a name of its own); a name that exists nowhere when none.
    fs::path Temp() const {
        for (const auto& n : Names(dir))
            if (n.rfind("prefs.json.tmp", 0) == 0) return dir / n;
        return dir / "prefs.json.tmp";
    }

    fs::path dir;
    std::unique_ptr<Engine> engine;
};

TEST_F(PreferencesTest, ValuesAndOddKeysSurviveARestartExactly) {
    // The length is given because a string built from the literal alone would stop at the NUL and
    // hold just "a".
    const std::string nulKey("a\0b", 3);
    Preferences::SetInt("min", INT32_MIN);
    Preferences::SetInt("max", INT32_MAX);
    Preferences::SetFloat("tenth", 0.1f);
    Preferences::SetFloat("negzero", -0.0f);
    // Rounds to the smallest float above zero, so any loss of precision on the way to disk would
    // turn it into zero or another value.
    Preferences::SetFloat("tiny", 1e-45f);
    Preferences::SetFloat("nan", NAN);
    Preferences::SetFloat("inf", -INFINITY);
    Preferences::SetString("text", "quote \" back\\slash\nnewline \xc3\xa9 \xf0\x9f\x9a\x80");
    Preferences::SetInt("", 1);
    Preferences::SetInt("Key", 2);
    Preferences::SetInt("key", 3);
    Preferences::SetInt("../../etc/passwd", 4);
    Preferences::SetInt("/abs/path", 5);
    Preferences::SetInt(nulKey, 6);
    ASSERT_TRUE(Preferences::Save());
    EXPECT_EQ(Names(dir), std::vector<std::string>{"prefs.json"}) << "keys never become files";

    Restart();
    EXPECT_EQ(Preferences::GetInt("min"), INT32_MIN);
    EXPECT_EQ(Preferences::GetInt("max"), INT32_MAX);
    EXPECT_TRUE(SameBits(Preferences::GetFloat("tenth"), 0.1f));
    EXPECT_TRUE(SameBits(Preferences::GetFloat("negzero", 1.0f), -0.0f));
    EXPECT_TRUE(SameBits(Preferences::GetFloat("tiny"), 1e-45f));
    EXPECT_TRUE(std::isnan(Preferences::GetFloat("nan")));
    EXPECT_EQ(Preferences::GetFloat("inf"), -INFINITY);
    EXPECT_EQ(Preferences::GetString("text"), "quote \" back\\slash\nnewline \xc3\xa9 \xf0\x9f\x9a\x80");
    EXPECT_EQ(Preferences::GetInt(""), 1);
    EXPECT_EQ(Preferences::GetInt("Key"), 2);
    EXPECT_EQ(Preferences::GetInt("key"), 3);
    EXPECT_FALSE(Preferences::HasKey("KEY"));
    EXPECT_EQ(Preferences::GetInt("../../etc/passwd"), 4);
    EXPECT_EQ(Preferences::GetInt("/abs/path"), 5);
    EXPECT_EQ(Preferences::GetInt(nulKey), 6);
    EXPECT_FALSE(Preferences::HasKey("a")) << "a NUL inside a key does not cut it short";
}

TEST_F(PreferencesTest, KeysAreTypedAndTheFileKeepsIntsAndFloatsApart) {
    Preferences::SetInt("i", 1);
    Preferences::SetFloat("f", 1.0f);
    Preferences::SetFloat("tenth", 0.1f);
    Preferences::SetString("s", "5");
    // A getter of another type returns the caller's default and converts nothing: the int 1 is not
    // read as 1.0, nor the text "5" as 5.
    EXPECT_EQ(Preferences::GetFloat("i", -2.5f), -2.5f);
    EXPECT_EQ(Preferences::GetString("i", "dflt"), "dflt");
    EXPECT_EQ(Preferences::GetInt("f", -9), -9);
    EXPECT_EQ(Preferences::GetInt("s", -9), -9);
    ASSERT_TRUE(Preferences::Save());

    const std::string text = ReadText(File());
    auto root = nlohmann::json::parse(text);
    EXPECT_EQ(root["version"], 1);
    EXPECT_EQ(root["entries"]["i"], nlohmann::json::parse(R"({"t":"int","v":1})"));
    EXPECT_EQ(root["entries"]["f"]["t"], "float");
    EXPECT_TRUE(root["entries"]["f"]["v"].is_number_float());
    // The line break after the digits rules out the longer text 0.10000000149011612, which is what
    // 0.1f becomes when written as a double.
    EXPECT_NE(text.find("0.1\n"), std::string::npos) << "floats are written in their short form:\n" << text;

    Restart();
    EXPECT_EQ(Preferences::GetInt("i"), 1);
    EXPECT_EQ(Preferences::GetFloat("i", -1.0f), -1.0f) << "an int stays an int across a restart";
    EXPECT_EQ(Preferences::GetFloat("f"), 1.0f);
    EXPECT_EQ(Preferences::GetInt("f", -1), -1);

    Preferences::SetFloat("i", 2.5f);
    EXPECT_EQ(Preferences::GetFloat("i"), 2.5f) << "a setter of another type replaces the value";
    EXPECT_EQ(Preferences::GetInt("i", -1), -1);
}

// The store is the engine's: what one engine holds unsaved dies with it, and nothing saves by itself.
TEST_F(PreferencesTest, EachEngineHasItsOwnStore) {
    Preferences::SetInt("unsaved", 1);
    EXPECT_EQ(&Preferences::Store(), engine->Find<PreferenceStore>());
    Restart();
    EXPECT_FALSE(Preferences::HasKey("unsaved"));
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(PreferencesTest, LoadsLazilyAndSavesOnlyWhenSomethingChanged) {
    WriteText(File(), kGood);
    EXPECT_EQ(Preferences::GetInt("coins"), 7) << "the file is read on first use";

    ASSERT_TRUE(Preferences::Save());
    // Setting the value already held and deleting a key that is absent leave the store unchanged,
    // so the next Save() has nothing to write.
    Preferences::SetInt("coins", 7);
    Preferences::DeleteKey("absent");
    // Changed behind the store's back: a Save with nothing to write must not touch it.
    const std::string external = R"({"version":1,"entries":{}})";
    WriteText(File(), external);
    ASSERT_TRUE(Preferences::Save());
    EXPECT_EQ(ReadText(File()), external);
    // The backup is made as part of a real write, so its absence is a second sign that none took
    // place.
    EXPECT_FALSE(fs::exists(Backup()));

    Preferences::SetInt("coins", 8);
    ASSERT_TRUE(Preferences::Save());
    Restart();
    EXPECT_EQ(Preferences::GetInt("coins"), 8);

    // With 8 on disk and 9 only in memory, the second Load() has to bring back 8.
    Preferences::Load();
    Preferences::SetInt("coins", 9);
    Preferences::Load();
    EXPECT_EQ(Preferences::GetInt("coins"), 8) << "Load() drops unsaved changes";
}

TEST_F(PreferencesTest, DeletionsPersist) {
    Preferences::SetInt("a", 1);
    Preferences::SetString("b", "x");
    ASSERT_TRUE(Preferences::Save());
    Preferences::DeleteKey("a");
    ASSERT_TRUE(Preferences::Save());
    Restart();
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_EQ(Preferences::GetInt("a", 42), 42);
    EXPECT_TRUE(Preferences::HasKey("b"));
    // Clearing the whole store counts as a change too, or the Save() below would write nothing and
    // "b" would return after the restart.
    Preferences::DeleteAll();
    ASSERT_TRUE(Preferences::Save());
    Restart();
    EXPECT_FALSE(Preferences::HasKey("b"));
}

TEST_F(PreferencesTest, SaveKeepsThePreviousFileAsBackup) {
    Preferences::SetInt("v", 1);
    ASSERT_TRUE(Preferences::Save());
    const std::string first = ReadText(File());
    Preferences::SetInt("v", 2);
    ASSERT_TRUE(Preferences::Save());
    // The backup stays one save behind: after saving 1 and then 2, the main file holds 2 and the
    // backup holds 1.
    EXPECT_EQ(ReadText(Backup()), first);
    EXPECT_FALSE(fs::exists(Temp()));
    // The backup's own temp files are looked for separately, because Temp() matches only names
    // that begin with prefs.json.tmp.
    for (const auto& n : Names(dir)) EXPECT_NE(n.rfind("prefs.json.bak.tmp", 0), 0u) << n;

    // A main file lost by hand: the backup is the next best thing, and the next save restores the file.
    fs::remove(File());
    Restart();
    LogCapture log;
    // Reads 1 and not 2, since the backup was taken just before the second save replaced the file.
    EXPECT_EQ(Preferences::GetInt("v"), 1);
    EXPECT_TRUE(log.Contains(Backup().string()));
    // No setter has run since the restart, so recovering from the backup must itself leave the
    // store with something to write.
    ASSERT_TRUE(Preferences::Save());
    EXPECT_TRUE(fs::exists(File()));
}

TEST_F(PreferencesTest, ACrashBeforeTheRenameLeavesTheOldDataWhole) {
    Preferences::SetInt("v", 1);
    ASSERT_TRUE(Preferences::Save());
    const std::string committed = ReadText(File());

    Preferences::SetInt("v", 2);
    Preferences::Store().SimulateCrashBeforeRename(true);
    EXPECT_FALSE(Preferences::Save());
    ASSERT_TRUE(fs::exists(Temp())) << "the crash leaves its temp file behind";
    // The new value reached only the temp file; the main file is untouched until the rename.
    EXPECT_EQ(ReadText(File()), committed);

    Restart(); // also clears the crash switch
    EXPECT_EQ(Preferences::GetInt("v"), 1);
    Preferences::SetInt("v", 3);
    ASSERT_TRUE(Preferences::Save()) << "a stray temp file does not block the next save";
    EXPECT_FALSE(fs::exists(Temp()));
    Restart();
    EXPECT_EQ(Preferences::GetInt("v"), 3);
}

TEST_F(PreferencesTest, ABadFileIsSetAsideAndTheBackupUsed) {
    struct Case {
        const char* name;
        std::string content;
    };
    // The value differs from the 7 in the backup text, so the two cannot be confused. Half of its
    // 57 characters is 28, which cuts the truncated case off inside the key, right after "coi.
    const std::string good = R"({"version":1,"entries":{"coins":{"t":"int","v":1234567}}})";
    // Valid JSON is not enough: a wrong root, a version that is absent or newer, and entries of
    // the wrong shape count as bad too. The binary case passes its length because it begins with a
    // NUL.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"binary", std::string("\x00\xff\xfe junk", 8)},
        {"array root", "[1,2,3]"},
        {"newer version", R"({"version":2,"entries":{}})"},
        {"no version", R"({"entries":{}})"},
        {"entries not an object", R"({"version":1,"entries":[]})"},
    };
    for (bool withBackup : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (withBackup ? " with backup" : " without backup"));
            // Starts from an empty directory each round, since a copy set aside by the round
            // before would upset the count below.
            fs::remove_all(dir);
            fs::create_directories(dir);
            WriteText(File(), c.content);
            if (withBackup) WriteText(Backup(), kGood);
            Restart();

            LogCapture log;
            EXPECT_EQ(Preferences::GetInt("coins", -1), withBackup ? 7 : -1);
            // Searches line by line because the message has to be at Error level as well as name
            // the file.
            bool named = false;
            for (const auto& l : log.Lines())
                named = named || (l.level == LogLevel::Error && l.text.find(File().string()) != std::string::npos);
            EXPECT_TRUE(named) << log.Joined();
            auto aside = CorruptCopies(dir);
            ASSERT_EQ(aside.size(), 1u) << "the bad file is kept, not overwritten";
            EXPECT_EQ(ReadText(dir / aside[0]), c.content);

            // The store has to work on after the recovery: what came from the backup and the new
            // key are saved together, and the rewritten file loads without a second copy being set
            // aside.
            Preferences::SetInt("later", 1);
            ASSERT_TRUE(Preferences::Save());
            Restart();
            EXPECT_EQ(Preferences::GetInt("coins", -1), withBackup ? 7 : -1);
            EXPECT_EQ(Preferences::GetInt("later"), 1);
            EXPECT_EQ(CorruptCopies(dir).size(), 1u);
        }
    }
}

TEST_F(PreferencesTest, AFileThatCannotBeReadIsSetAsideToo) {
    // Running as root defeats permission bits; a directory in the file's place cannot be read either.
    fs::create_directories(File() / "inside");
    WriteText(Backup(), kGood);
    LogCapture log;
    EXPECT_EQ(Preferences::GetInt("coins"), 7);
    EXPECT_TRUE(log.Contains(File().string()));
    auto aside = CorruptCopies(dir);
    ASSERT_EQ(aside.size(), 1u);
    // The directory is moved aside as a whole, with what was inside it.
    EXPECT_TRUE(fs::exists(dir / aside[0] / "inside"));
    // Nothing was set here either; the value taken from the backup is what gets written, now as a
    // regular file.
    ASSERT_TRUE(Preferences::Save());
    EXPECT_TRUE(fs::is_regular_file(File()));
}

TEST_F(PreferencesTest, AFileSpoiledAfterLoadingIsSetAsideNotBackedUpOrOverwritten) {
    Preferences::SetInt("v", 1);
    ASSERT_TRUE(Preferences::Save());
    Preferences::SetInt("v", 2);
    ASSERT_TRUE(Preferences::Save());
    // Two saves are needed to get a backup, which now holds 1 while the main file holds 2.
    const std::string goodBackup = ReadText(Backup());

    // The store has already loaded good data, so it can notice this damage only by checking the
    // file again when it saves, before making it the backup.
    WriteText(File(), "{\"version\":1,\"entr");
    Preferences::SetInt("v", 3);
    LogCapture log;
    ASSERT_TRUE(Preferences::Save());
    EXPECT_TRUE(log.Contains(File().string()));
    EXPECT_EQ(ReadText(Backup()), goodBackup) << "a bad file never replaces a good backup";
    auto aside = CorruptCopies(dir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadText(dir / aside[0]), "{\"version\":1,\"entr");
}

TEST_F(PreferencesTest, MalformedEntriesAreDroppedAndTheRestKept) {
    // Each bad entry fails for its own reason: 5000000000 is beyond the int maximum of 2147483647,
    // 1.5 is not whole, and 1e300 is beyond the largest float, about 3.4e38.
    WriteText(File(), R"({"version":1,"entries":{
        "ok": {"t":"int","v":3},
        "tooBig": {"t":"int","v":5000000000},
        "negTooBig": {"t":"int","v":-5000000000},
        "fraction": {"t":"int","v":1.5},
        "noType": {"v":1},
        "bool": {"t":"bool","v":true},
        "word": {"t":"float","v":"x"},
        "hugeFloat": {"t":"float","v":1e300},
        "intAsFloat": {"t":"float","v":2},
        "numberString": {"t":"string","v":5},
        "bare": 5
    }})");
    LogCapture log;
    EXPECT_EQ(Preferences::GetInt("ok"), 3);
    EXPECT_EQ(Preferences::GetFloat("intAsFloat"), 2.0f) << "a hand-edited whole number is still a float";
    for (const char* bad :
         {"tooBig", "negTooBig", "fraction", "noType", "bool", "word", "hugeFloat", "numberString", "bare"}) {
        EXPECT_FALSE(Preferences::HasKey(bad)) << bad;
        EXPECT_TRUE(log.Contains(std::string("\"") + bad + "\"")) << bad;
    }
    // Bad entries do not condemn the file, which stays in place with its good ones.
    EXPECT_TRUE(CorruptCopies(dir).empty());
}

TEST_F(PreferencesTest, TextThatIsNotUtf8IsRefusedWithoutSpoilingTheStore) {
    LogCapture log;
    // Four ways to break UTF-8: a byte that never occurs in it, a lead byte with nothing after it,
    // an overlong form, and an encoded surrogate. A bad key and a bad value are both refused, with
    // one log line for each.
    Preferences::SetInt("bad\xff", 1);
    Preferences::SetString("k", "\xc3");
    Preferences::SetString("overlong", "\xc0\xaf");
    Preferences::SetString("surrogate", "\xed\xa0\x80");
    EXPECT_EQ(log.Count("not valid UTF-8"), 4);
    EXPECT_FALSE(Preferences::HasKey("bad\xff"));
    EXPECT_FALSE(Preferences::HasKey("k"));
    // A valid three-byte character is still accepted, and the save succeeds because none of the
    // refused text entered the store.
    Preferences::SetString("fine", "\xe2\x82\xac");
    ASSERT_TRUE(Preferences::Save());
    Restart();
    EXPECT_EQ(Preferences::GetString("fine"), "\xe2\x82\xac");
}

TEST_F(PreferencesTest, AFailedSaveIsRetriedByTheNextOne) {
    // A plain file in the middle of the path makes creating the directory fail, even for root.
    WriteText(dir / "blocker", "a file where the directory should be");
    Preferences::SetDirectory(dir / "blocker" / "data");
    Preferences::SetInt("v", 1);
    LogCapture log;
    EXPECT_FALSE(Preferences::Save());
    EXPECT_TRUE(log.Contains((dir / "blocker").string()));
    fs::remove(dir / "blocker");
    // No setter runs in between, so the failed save must have kept its changes marked as unsaved.
    EXPECT_TRUE(Preferences::Save());
    EXPECT_NE(ReadText(dir / "blocker" / "data" / "prefs.json").find("\"v\""), std::string::npos);
}

TEST_F(PreferencesTest, SetDirectoryFlushesTheOldPlaceAndReadsTheNew) {
    const fs::path other = dir / "other";
    fs::create_directories(other);
    WriteText(other / "prefs.json", kGood);
    // Held in memory only; the change of directory below is what has to write it.
    Preferences::SetInt("here", 1);
    Preferences::SetDirectory(other);
    EXPECT_EQ(Preferences::Directory(), other);
    EXPECT_EQ(Preferences::FilePath(), other / "prefs.json");
    EXPECT_EQ(Preferences::GetInt("coins"), 7);
    EXPECT_FALSE(Preferences::HasKey("here"));
    // The new engine's store starts in the original directory again, where the flushed value
    // should be.
    Restart();
    EXPECT_EQ(Preferences::GetInt("here"), 1) << "the unsaved change went to the old place";
}

TEST_F(PreferencesTest, AReadErrorKeepsTheFileAndWhatIsSetMeanwhileIsSavedOnTopOfIt) {
    WriteText(File(), R"({"version":1,"entries":{"coins":{"t":"int","v":7},"level":{"t":"int","v":2}}})");
    testing::internal::CaptureStderr(); // its file is opened before the descriptors run out
    {
        LogCapture log;
        bool saved = true;
        {
            // The shortage lasts only to the end of this block, so the checks that read the
            // directory and the file come after it.
            testing_support::NoFreeDescriptors full;
            EXPECT_EQ(Preferences::GetInt("coins"), 0) << "nothing could be read";
            Preferences::SetInt("level", 3);
            saved = Preferences::Save();
        }
        EXPECT_FALSE(saved) << "never replace what could not be read with less";
        EXPECT_TRUE(log.Contains("cannot read " + File().string() + " now")) << log.Joined();
    }
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(CorruptCopies(dir).empty()) << "a good file is not set aside for a read error";
    EXPECT_NE(ReadText(File()).find("\"v\":7"), std::string::npos);
    // Merges the two sides: "coins" keeps the 7 found on disk, while "level" takes the 3 set
    // during the shortage over the 2 in the file.
    ASSERT_TRUE(Preferences::Save()) << "the next save reads the file again";
    Restart();
    EXPECT_EQ(Preferences::GetInt("coins"), 7);
    EXPECT_EQ(Preferences::GetInt("level"), 3);
}

TEST_F(PreferencesTest, EveryFloatSavedReadsBackAsTheSameFloat) {
    // Covers the edges of the format: the largest, the smallest normal and the smallest subnormal
    // values, the largest subnormal (0x1.fffffcp-127f), both zeros and both infinities. 16777217
    // has no exact float and is already rounded to 16777216 here.
    std::vector<float> values = {FLT_MAX, -FLT_MAX, FLT_MIN, -FLT_MIN, std::numeric_limits<float>::denorm_min(),
                                 -std::numeric_limits<float>::denorm_min(), 0x1.fffffcp-127f, -0.0f, 0.0f,
                                 0.1f, 1.0f / 3.0f, 16777217.0f, INFINITY, -INFINITY};
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937 rng(12345);
    while (values.size() < 4000) {
        // Random bit patterns reach all exponents, which evenly spread numbers would not. NaNs are
        // left out because they have many bit patterns and the comparison is bitwise.
        uint32_t bits = rng();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        if (!std::isnan(f)) values.push_back(f);
    }
    for (size_t i = 0; i < values.size(); ++i) Preferences::SetFloat("f" + std::to_string(i), values[i]);
    ASSERT_TRUE(Preferences::Save());
    Restart();
    LogCapture log;
    for (size_t i = 0; i < values.size(); ++i) {
        // The default makes an entry that was dropped show up as a mismatch.
        float got = Preferences::GetFloat("f" + std::to_string(i), 12.5f);
        EXPECT_TRUE(SameBits(got, values[i])) << values[i] << " read back as " << got;
    }
    EXPECT_FALSE(log.Contains("malformed"));
}

TEST_F(PreferencesTest, ChangesReachTheDiskWithinASecondWithAtMostOneWriteASecond) {
    // Opens a separate store on the same directory for each call, so it sees what is on disk and
    // not what the engine's store holds; -1 means no value was saved.
    auto stored = [&] { return PreferenceStore(dir).GetInt("v", -1); };
    Preferences::SetInt("v", 1);
    // The time is passed in as seconds, so the test need not wait. The write at 10.0 holds back
    // those asked for at 10.4 and 10.9, and 11.0, exactly one second later, is allowed again.
    EXPECT_TRUE(Preferences::Store().SaveIfDue(10.0));
    EXPECT_EQ(stored(), 1) << "the first change after a quiet spell is written at once";
    Preferences::SetInt("v", 2);
    EXPECT_TRUE(Preferences::Store().SaveIfDue(10.4));
    EXPECT_TRUE(Preferences::Store().SaveIfDue(10.9));
    EXPECT_EQ(stored(), 1) << "coalesced";
    EXPECT_TRUE(Preferences::Store().SaveIfDue(11.0));
    EXPECT_EQ(stored(), 2);
    const auto written = fs::last_write_time(File());
    // The result is true although nothing is written, so it means that nothing failed, not that a
    // write took place.
    EXPECT_TRUE(Preferences::Store().SaveIfDue(20.0));
    EXPECT_EQ(fs::last_write_time(File()), written) << "nothing changed, nothing written";
}

TEST_F(PreferencesTest, AFailedSaveTellsThePlayerOnceWhereAndIsRemembered) {
    // Here the data directory itself is a plain file, so no save can succeed until it is removed.
    WriteText(dir / "blocker", "a file where the data directory should be");
    Preferences::SetDirectory(dir / "blocker");
    LogCapture log;
    testing::internal::CaptureStderr();
    for (int v = 1; v <= 3; ++v) {
        // A new value each time gives every Save() something to write, so all three really fail.
        Preferences::SetInt("v", v);
        EXPECT_FALSE(Preferences::Save());
    }
    const std::string console = testing::internal::GetCapturedStderr();
    const std::string notice = "could not save your progress to " + (dir / "blocker" / "prefs.json").string();
    const size_t first = console.find(notice);
    EXPECT_NE(first, std::string::npos) << console;
    // Searching on from just past the first match finds a second notice if there is one.
    EXPECT_EQ(console.find(notice, first + 1), std::string::npos) << "once";
    EXPECT_TRUE(Preferences::Store().LastSaveFailed());
    fs::remove(dir / "blocker");
    EXPECT_TRUE(Preferences::Save());
    // A successful save clears the remembered failure.
    EXPECT_FALSE(Preferences::Store().LastSaveFailed());
}

TEST_F(PreferencesTest, AReadOnlyStorePlaysOnAndNeverWrites) {
    // Setters still work in memory; Save() returns false without marking a failure, so a caller
    // cannot take false alone to mean that the disk refused.
    Preferences::Store().SetReadOnly(true);
    Preferences::SetInt("v", 1);
    EXPECT_FALSE(Preferences::Save());
    EXPECT_EQ(Preferences::GetInt("v"), 1);
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_FALSE(Preferences::Store().LastSaveFailed()) << "not a failure the player has to hear of";
}

// Keeps the environment variables that the directory lookup depends on and puts them back
// afterwards, because they belong to the whole process and would carry over into other tests.
class DefaultDirectoryTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* n : kVars) {
            const char* v = std::getenv(n);
            // Copies the text, since the pointer from getenv may not survive a later setenv. An
            // unset variable is kept as nullopt, apart from one set to an empty string.
            saved.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    void TearDown() override {
        // Pairs the two lists by index, which holds because SetUp filled saved in the order of
        // kVars.
        for (size_t i = 0; i < saved.size(); ++i) Put(kVars[i], saved[i]);
    }
    static void Put(const char* name, const std::optional<std::string>& v) {
        if (v) ::setenv(name, v->c_str(), 1);
        else ::unsetenv(name);
    }
    static constexpr const char* kVars[] = {"NOVARAIDER_DATA_DIR", "XDG_DATA_HOME", "HOME"};
    std::vector<std::optional<std::string>> saved;
};

TEST_F(DefaultDirectoryTest, HonoursTheOverrideThenXdgThenHome) {
    struct Case {
        std::optional<std::string> dataDir, xdg, home;
        std::string expected;
    };
    // The override is used as it stands, while the other two get the game's folder appended. An
    // empty variable counts as unset, and a relative XDG path is passed over in favour of HOME.
    const std::vector<Case> cases = {
        {"/srv/nr", "/xdg", "/home/u", "/srv/nr"},
        {"", "/xdg", "/home/u", "/xdg/novaraider"},
        {std::nullopt, "/xdg", "/home/u", "/xdg/novaraider"},
        {std::nullopt, "relative/xdg", "/home/u", "/home/u/.local/share/novaraider"},
        {std::nullopt, "", "/home/u", "/home/u/.local/share/novaraider"},
        {std::nullopt, std::nullopt, "/home/u", "/home/u/.local/share/novaraider"},
    };
    for (const auto& c : cases) {
        Put("NOVARAIDER_DATA_DIR", c.dataDir);
        Put("XDG_DATA_HOME", c.xdg);
        Put("HOME", c.home);
        EXPECT_EQ(Preferences::DefaultDirectory(), fs::path(c.expected));
    }
}

} // namespace
