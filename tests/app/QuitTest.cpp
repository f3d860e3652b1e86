// The game as a process: asked to stop, killed outright, or started twice on one data folder.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "TextFiles.h"
#include "app/DataDirLock.h"
#include "app/Game.h"
#include "app/Options.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Preferences.h"

using namespace platform;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using testing_support::ReadText;

namespace {

// Shared with the parent across fork(): how far the game had got.
struct Progress {
    // Written by the child while the parent reads it, hence atomic.
    std::atomic<int64_t> ticks{0};
};
// Null except while a QuitTest exists, which is why Ticker checks it before use.
Progress* shared = nullptr;

// Progress the player makes every frame, as beaten waves and unlocked levels would be.
class Ticker : public Component {
    NR_COMPONENT(Ticker, Component)
public:
    // Stores the new count as a preference first and publishes it second, so the parent never sees
    // a tick that the game's preferences do not hold yet. After an orderly quit the saved number
    // must therefore equal the published one.
    void Update() override {
        int32_t n = Preferences::GetInt("ticks") + 1;
        Preferences::SetInt("ticks", n);
        if (shared) shared->ticks.store(n);
    }
};
void Ticker::Reflect(TypeBuilder<Ticker>&) {}

class QuitTest : public testing::Test {
protected:
    QuitTest() {
        dir = fs::temp_directory_path() / ("nr_quit_" + std::to_string(::getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "assets" / "scenes");
        std::ofstream(dir / "assets" / "scenes" / "Ticking.json")
            << R"({"objects": [{"name": "Player", "components": [{"type": "Ticker"}]}]})";
        // The mapping must be shared and made before fork(). With private memory the child would
        // count in a copy of its own and the parent would see 0 for ever. The placement new then
        // starts the life of the Progress inside it.
        void* mem = mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        shared = new (mem) Progress;
    }
    ~QuitTest() override {
        munmap(shared, sizeof(Progress));
        shared = nullptr;
        fs::remove_all(dir);
    }

    // Starts the game on the ticking scene, for ever, in a child process.
    pid_t Start(const fs::path& data) {
        // Reset before the fork, so that WaitForTicks cannot be satisfied by the ticks of an
        // earlier child.
        shared->ticks.store(0);
        pid_t pid = fork();
        if (pid == 0) {
            Log::SetStderr(false);
            // Registered in the child alone, and before RunGame, since the scene refers to Ticker
            // by its type name.
            ComponentRegistry::Register<Ticker>();
            Options o;
            o.headless = true;
            o.scene = "Ticking";
            o.seed = 1;
            o.assetsDir = (dir / "assets").string();
            o.dataDir = data.string();
            o.logFile = LogOf(data).string();
            // _exit ends the child without running the exit handlers and static destructors it
            // inherited from the test process. A plain return would carry on in the test body as a
            // second copy of the test run, and its fixture would delete the folder the parent is
            // still using.
            _exit(RunGame(o));
        }
        return pid;
    }
    // The log sits next to the data folder and is named after its last part, so "data15" gives
    // "data15.log". It can thus be written even when the data folder itself cannot be created.
    fs::path LogOf(const fs::path& data) const { return dir / (data.filename().string() + ".log"); }
    // Gives up after 20 seconds and reports nothing itself, so a child that never ticks cannot
    // hang the test here.
    void WaitForTicks(int64_t n) {
        const auto until = Clock::now() + std::chrono::seconds(20);
        while (shared->ticks.load() < n && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    fs::path dir;
};

TEST_F(QuitTest, EveryWayOfBeingAskedToStopQuitsThroughTheSavingPath) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        // A folder for each signal, for example "data15" for SIGTERM on Linux, so each child
        // starts without saved ticks.
        const fs::path data = dir / ("data" + std::to_string(sig));
        pid_t pid = Start(data);
        ASSERT_GT(pid, 0);
        WaitForTicks(10);
        ASSERT_EQ(::kill(pid, sig), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Read after waitpid, when the child is gone and the count can no longer move.
        const int64_t done = shared->ticks.load();
        // True only if the process ended by exiting. A signal that nobody handled would have
        // killed it, and WIFEXITED would be false.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(PreferenceStore(data).GetInt("ticks"), done) << "the quit saved everything";
        EXPECT_NE(ReadText(LogOf(data)).find("quitting"), std::string::npos);
    }
}

TEST_F(QuitTest, AGameKilledAtAnyMomentLeavesAWholeFileAtMostAboutASecondBehind) {
    // The fixed seed gives the same series of delays on each run with the same standard library.
    std::mt19937 rng(20261225);
    std::uniform_int_distribution<int> delayMs(50, 2000);
    constexpr auto kSlack = std::chrono::milliseconds(1500); // a second, and the write itself on a busy disk
    for (int kill = 0; kill < 20; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const fs::path data = dir / ("data" + std::to_string(kill));
        {
            // Puts a complete file with a "ticks" entry in place, so the checks below have
            // something to read even if the kill comes after 50 ms, before the game has saved at
            // all.
            PreferenceStore before(data); // a player who has played before
            before.SetInt("ticks", 0);
            ASSERT_TRUE(before.Save());
        }
        pid_t pid = Start(data);
        ASSERT_GT(pid, 0);
        // A timeline of the child's progress, sampled about every 5 ms, from which the test later
        // looks up how far the game had got at a given moment.
        std::vector<std::pair<Clock::time_point, int64_t>> seen;
        const auto started = Clock::now();
        const auto killAt = started + std::chrono::milliseconds(delayMs(rng));
        while (Clock::now() < killAt) {
            seen.emplace_back(Clock::now(), shared->ticks.load());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ::kill(pid, SIGKILL);
        const auto killed = Clock::now();
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));
        const int64_t atKill = shared->ticks.load();

        const std::string text = ReadText(data / "prefs.json");
        // With exceptions turned off, bad text yields a discarded value, so a half-written file
        // fails the next check with its text shown.
        const auto doc = nlohmann::json::parse(text, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << "a torn file: " << text;
        ASSERT_TRUE(doc["entries"]["ticks"]["v"].is_number_integer()) << text;
        const int64_t stored = doc["entries"]["ticks"]["v"].get<int64_t>();
        // Ends as the last sample taken at least 1500 ms before the kill. For a kill at 1800 ms
        // that is the count at about 300 ms; for one before 1500 ms it stays 0, and the test then
        // mainly proves that the file is whole.
        int64_t owed = 0; // what the game had done a second (and the slack) before it was killed
        for (const auto& [when, ticks] : seen)
            if (when <= killed - kSlack) owed = ticks;
        EXPECT_GE(stored, owed) << "the file is further behind than about a second";
        EXPECT_LE(stored, atKill);
        EXPECT_EQ(PreferenceStore(data).GetInt("ticks", -1), stored) << "the store reads the same file";
    }
}

TEST_F(QuitTest, ASecondInstanceOnOneDataFolderPlaysWithoutSaving) {
    const fs::path data = dir / "data";
    {
        PreferenceStore before(data);
        // A value for the last check to compare with: if the child saved, its own count would
        // replace the 1000.
        before.SetInt("ticks", 1000);
        ASSERT_TRUE(before.Save());
    }
    // Must stay alive until the child has exited, since holding it is what makes the child the
    // second instance. The temporary lock below shows that a second attempt is refused even within
    // one process.
    DataDirLock first(data);
    ASSERT_EQ(first.state(), DataDirLock::State::Held);
    EXPECT_EQ(DataDirLock(data).state(), DataDirLock::State::Taken);

    pid_t pid = Start(data);
    ASSERT_GT(pid, 0);
    WaitForTicks(10);
    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(PreferenceStore(data).GetInt("ticks"), 1000) << "the second instance wrote nothing";
    EXPECT_NE(ReadText(LogOf(data)).find("in use by another instance"), std::string::npos);
}

TEST_F(QuitTest, TheExitCodeSaysWhenTheLastSaveFailed) {
    // A regular file cannot contain a folder, so "blocker/data" can never be created. The game is
    // still expected to play and to exit by itself, with only its exit code telling of the failed
    // save.
    std::ofstream(dir / "blocker") << "a file where the data folder should be";
    pid_t pid = Start(dir / "blocker" / "data");
    ASSERT_GT(pid, 0);
    WaitForTicks(10);
    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
}

} // namespace
