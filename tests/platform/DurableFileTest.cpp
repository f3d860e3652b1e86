/*
 * Tests a file store that writes through a temp file, keeps the previous good content as a .bak
 * and falls back to that when the main file is bad. Each test gets a folder of its own, plants
 * good, bad or unreachable files in it, and then checks what Read reports, whether Write succeeds
 * and which names are left on disk. StartsOk goes into every Read and Write as the judge of
 * content. Bad content is set aside under a corrupt name, while a file that merely cannot be read
 * for now blocks writes until a later Read succeeds.
 */
#include "platform/DurableFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <fstream>
#include <sstream>
#include <vector>

#include "NoFreeDescriptors.h"
#include "TextFiles.h"
#include "platform/Log.h"

using namespace platform;
namespace fs = std::filesystem;

using testing_support::ReadText;
using testing_support::WriteText;

namespace {

// Good data starts with "ok"; anything else is bad.
bool StartsOk(const std::string& bytes, std::string& reason) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and "not ok" fails it.
    if (bytes.rfind("ok", 0) == 0) return true;
    // The store puts this text at the end of its log line, where a test looks for it.
    reason = "no ok";
    return false;
}

class DurableFileTest : public testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id separates test programs running at once, the counter separates tests
        // within one program.
        dir = fs::temp_directory_path() / ("nr-durable-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids get reused, so a folder from an earlier run may still be there.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path Main() const { return dir / "data.json"; }
    fs::path Backup() const { return dir / "data.json.bak"; }
    // Sorted because a directory iterator gives names in no fixed order, and the tests compare
    // whole lists.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // The temp file a write left behind; empty when there is none.
    fs::path Temp() const {
        // A prefix match, since a temp name may carry a process id and a number after "tmp".
        for (const auto& n : Names())
            if (n.rfind("data.json.tmp", 0) == 0) return dir / n;
        return {};
    }
    // Counts only main files set aside. A bad backup gets a name that does not start this way.
    std::vector<std::string> SetAside() const {
        std::vector<std::string> out;
        for (const auto& n : Names())
            if (n.rfind("data.json.corrupt-", 0) == 0) out.push_back(n);
        return out;
    }

    fs::path dir;
};

TEST_F(DurableFileTest, WritesReplaceTheFileAndKeepThePreviousOneAsBackup) {
    DurableFile f(dir / "sub" / "data.json", "Test");
    // Neither file nor folder exists yet; that is an empty result, not an error.
    EXPECT_EQ(f.Read(StartsOk).source, DurableFile::Source::None);
    ASSERT_TRUE(f.Write("ok 1", StartsOk)) << "the missing folder is made";
    ASSERT_TRUE(f.Write("ok 2", StartsOk));
    EXPECT_EQ(ReadText(dir / "sub" / "data.json"), "ok 2");
    EXPECT_EQ(ReadText(dir / "sub" / "data.json.bak"), "ok 1");
    EXPECT_EQ(f.Read(StartsOk).bytes, "ok 2");

    DurableFile g(Main(), "Test");
    ASSERT_TRUE(g.Write("ok", StartsOk));
    // The first write has nothing to keep, so no .bak appears. The "sub" folder comes from the
    // writes above.
    EXPECT_EQ(Names(), (std::vector<std::string>{"data.json", "sub"})) << "no temp file is left behind";
}

TEST_F(DurableFileTest, ABadFileIsSetAsideUnderANameOfItsOwnAndTheBackupRead) {
    DurableFile f(Main(), "Test");
    WriteText(Backup(), "ok backup");
    // Two bad files within the same second: the second must not overwrite the first.
    for (const char* bad : {"bad one", "bad two"}) {
        WriteText(Main(), bad);
        LogCapture log;
        DurableFile::Contents c = f.Read(StartsOk);
        EXPECT_EQ(c.source, DurableFile::Source::Backup);
        EXPECT_EQ(c.bytes, "ok backup");
        EXPECT_TRUE(log.Contains("Test: cannot read " + Main().string() + ": no ok")) << log.Joined();
        // Once the bad file is out of the way nothing is left to protect, so writes stay allowed.
        EXPECT_FALSE(f.Blocked());
    }
    auto aside = SetAside();
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> kept{ReadText(dir / aside[0]), ReadText(dir / aside[1])};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"bad one", "bad two"}));

    // A bad backup goes aside too, and nothing good is left.
    WriteText(Backup(), "bad backup");
    // The main file was already moved away by the loop, so the backup is the only candidate.
    EXPECT_EQ(f.Read(StartsOk).source, DurableFile::Source::None);
    EXPECT_FALSE(fs::exists(Backup()));
    EXPECT_EQ(SetAside().size(), 2u) << "the backup is set aside under its own name";
    // Two bad main files and one bad backup.
    EXPECT_EQ(Names().size(), 3u);
}

TEST_F(DurableFileTest, AFileSpoiledBeforeAWriteIsSetAsideNotBackedUp) {
    DurableFile f(Main(), "Test");
    ASSERT_TRUE(f.Write("ok 1", StartsOk));
    ASSERT_TRUE(f.Write("ok 2", StartsOk));
    // At this point the main file was "ok 2" and the backup "ok 1". The next write must check the
    // main file before turning it into the backup, or "spoiled" would replace "ok 1".
    WriteText(Main(), "spoiled");
    ASSERT_TRUE(f.Write("ok 3", StartsOk));
    EXPECT_EQ(ReadText(Main()), "ok 3");
    EXPECT_EQ(ReadText(Backup()), "ok 1") << "a bad file never replaces a good backup";
    auto aside = SetAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadText(dir / aside[0]), "spoiled");
}

TEST_F(DurableFileTest, ACrashBeforeTheRenameLeavesTheCommittedFileAndTheNextWriteGoesThrough) {
    DurableFile f(Main(), "Test");
    ASSERT_TRUE(f.Write("ok 1", StartsOk));
    f.SimulateCrashBeforeRename(true);
    EXPECT_FALSE(f.Write("ok 2", StartsOk));
    EXPECT_EQ(ReadText(Main()), "ok 1");
    ASSERT_FALSE(Temp().empty());
    // The temp file holds the complete new content; only the rename is missing, so the main file
    // never shows a partial write.
    EXPECT_EQ(ReadText(Temp()), "ok 2");
    f.SimulateCrashBeforeRename(false);
    ASSERT_TRUE(f.Write("ok 3", StartsOk));
    EXPECT_EQ(ReadText(Main()), "ok 3");
    EXPECT_TRUE(Temp().empty());
}

TEST_F(DurableFileTest, AWriteThatCannotReachItsFolderFailsAndTheNextOneRetries) {
    // A regular file sits where the folder should be, so the folder cannot be made until it is
    // removed.
    WriteText(dir / "blocker", "a file where the folder should be");
    DurableFile f(dir / "blocker" / "data.json", "Test");
    EXPECT_EQ(f.Read(StartsOk).source, DurableFile::Source::None) << "nothing stored there is not an error";
    LogCapture log;
    EXPECT_FALSE(f.Write("ok", StartsOk));
    EXPECT_TRUE(log.Contains((dir / "blocker").string()));
    fs::remove(dir / "blocker");
    EXPECT_TRUE(f.Write("ok", StartsOk));
    EXPECT_EQ(ReadText(dir / "blocker" / "data.json"), "ok");
}

TEST_F(DurableFileTest, AFileThatCannotBeReadNowIsLeftAloneAndNotWrittenOver) {
    DurableFile f(Main(), "Test");
    ASSERT_TRUE(f.Write("ok 1", StartsOk));
    ASSERT_TRUE(f.Write("ok 2", StartsOk));
    LogCapture log;
    DurableFile::Contents c;
    {
        // While this object lives the process can open no more files, so the read fails though the
        // file is fine. The inner scope ends it before the checks below open files themselves.
        testing_support::NoFreeDescriptors full;
        c = f.Read(StartsOk);
    }
    EXPECT_EQ(c.source, DurableFile::Source::Error);
    EXPECT_TRUE(log.Contains("Test: cannot read " + Main().string() + " now")) << log.Joined();
    EXPECT_TRUE(SetAside().empty()) << "a read error is no proof that the file is bad";
    EXPECT_TRUE(f.Blocked());
    EXPECT_FALSE(f.Write("ok less", StartsOk)) << "what could not be read is not replaced";
    EXPECT_EQ(ReadText(Main()), "ok 2");
    EXPECT_EQ(ReadText(Backup()), "ok 1");

    c = f.Read(StartsOk);
    EXPECT_EQ(c.source, DurableFile::Source::File) << "the next read tries again";
    EXPECT_EQ(c.bytes, "ok 2");
    // The successful read above has lifted the block.
    EXPECT_TRUE(f.Write("ok 3", StartsOk));
}

TEST_F(DurableFileTest, WhatIsNotARegularFileOfABoundedSizeIsRefusedWithoutReadingIt) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"a link to an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"a file over the size limit", [](const fs::path& p) { WriteText(p, "ok and then far too much"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case with an empty folder, so exactly one file set aside can be expected.
        fs::remove_all(dir);
        fs::create_directories(dir);
        DurableFile f(Main(), "Test");
        // The long text has 24 bytes and starts with "ok", so only its size can condemn it. The
        // backup has 9 bytes and passes. Opening a FIFO without a writer would normally hang, and
        // the device would never end.
        f.SetSizeLimit(16);
        c.make(Main());
        WriteText(Backup(), "ok backup");
        LogCapture log;
        DurableFile::Contents got = f.Read(StartsOk);
        EXPECT_EQ(got.source, DurableFile::Source::Backup);
        EXPECT_EQ(got.bytes, "ok backup");
        EXPECT_EQ(SetAside().size(), 1u) << log.Joined();
        EXPECT_TRUE(f.Write("ok again", StartsOk));
        EXPECT_EQ(ReadText(Main()), "ok again");
    }
}

TEST_F(DurableFileTest, ATempNameTakenByAnythingElseDoesNotStopSaves) {
    // A folder that is not empty cannot be removed or replaced like a stray file, so the store has
    // to use another temp name.
    fs::create_directories(dir / "data.json.tmp" / "inside");
    fs::create_directories(dir / "data.json.bak.tmp");
    DurableFile f(Main(), "Test");
    // Two writes, because only the second has a previous file to back up and so meets the name
    // taken beside the backup.
    for (const char* bytes : {"ok 1", "ok 2"}) {
        LogCapture log;
        EXPECT_TRUE(f.Write(bytes, StartsOk)) << log.Joined();
    }
    EXPECT_EQ(ReadText(Main()), "ok 2");
    EXPECT_EQ(ReadText(Backup()), "ok 1");
    EXPECT_TRUE(fs::exists(dir / "data.json.tmp" / "inside")) << "only stray temp files are cleared";
}

TEST_F(DurableFileTest, AWriteClearsTempsLeftByCrashesButNeverOneALiveWriterStillNeeds) {
    pid_t gone = fork();
    // _exit leaves at once, without running the exit handlers or flushing the output buffers
    // copied from the parent.
    if (gone == 0) _exit(0);
    ASSERT_GT(gone, 0);
    // Until it is waited for, an ended child still holds its process id and would look alive.
    waitpid(gone, nullptr, 0);
    // The number after "tmp-" is the writer's process id, which tells a dead writer's leftovers
    // from those of a live one. A name without an id, like the old form below, is cleared as well.
    const fs::path crashed = dir / ("data.json.tmp-" + std::to_string(gone) + "-0");
    const fs::path live = dir / "data.json.tmp-1-0"; // the first process of the system outlives any test
    const fs::path old = dir / "data.json.tmp";
    for (const auto& p : {crashed, live, old}) WriteText(p, "ok partial");
    DurableFile f(Main(), "Test");
    ASSERT_TRUE(f.Write("ok", StartsOk));
    EXPECT_FALSE(fs::exists(crashed));
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(live));
}

} // namespace

