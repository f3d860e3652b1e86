/*
 * Runs one session of the game and returns the process exit code. RunGame prepares the log,
 * preferences, assets and services, picks a window or headless backend, loads the first scene and
 * steps the engine until a frame limit, signal, quit or finished pilot ends the loop. Code 2 means
 * an input could not be used, such as a log file, address, replay or scene name; code 1 means the
 * run itself failed, a check found problems, the pilot did not clear its levels or the last save
 * failed.
 */
#include "app/Game.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "app/DataDirLock.h"
#include "app/QuitSignals.h"
#include "generated/RegisterFolders.h"
#include "ads/InterstitialPreview.h"
#include "progress/LevelManager.h"
#include "platform/Engine.h"
#include "platform/setup/EngineServices.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/input/InputSettings.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Physics2D.h"
#include "platform/pointer/PointerSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/services/GameService.h"
#include "platform/web/ServiceEndpoint.h"
#include "scenery/FrameRateDisplay.h"
#include "tools/autopilot/FrameTimes.h"
#include "tools/autopilot/PilotRun.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Falls back to the working directory when the link to the running executable cannot be read.
fs::path ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

// Prints one line per problem and then the totals. Success needs at least one checked file as well
// as no problems, so a wrong asset folder, which gives 0 files and 0 problems, returns 1 rather
// than passing.
int Validate(Engine& engine) {
    int problems = 0, files = 0;
    for (const char* sub : {"scenes", "templates"}) {
        fs::path dir = engine.AssetRoot() / sub;
        std::error_code ec;
        // A missing folder is skipped without counting as a problem; the file count at the end
        // catches the case where both are missing.
        if (!fs::is_directory(dir, ec)) continue;
        std::vector<fs::path> list;
        // Stepped with an error code: the range form throws on a failing step.
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".json") list.push_back(it->path());
        // Directory order is unspecified, so sorting keeps the report the same from run to run.
        std::sort(list.begin(), list.end());
        for (const auto& f : list) {
            ++files;
            for (const auto& p : engine.ValidateFile(f)) {
                std::fprintf(stdout, "%s\n", p.c_str());
                ++problems;
            }
        }
    }
    std::fprintf(stdout, "%d files checked, %d problems\n", files, problems);
    return problems == 0 && files > 0 ? 0 : 1;
}

} // namespace

// For an executable in /opt/game/bin this tries /opt/game/bin/assets and then /opt/game/assets,
// and takes the first that has a scenes folder. If neither does, it still returns the second path,
// so callers get a concrete folder to name in their messages. A folder given on the command line
// is returned unchecked.
std::string FindAssets(const Options& options) {
    if (!options.assetsDir.empty()) return options.assetsDir;
    fs::path exe = ExecutableDir();
    for (const fs::path& p : {exe / "assets", exe.parent_path() / "assets"}) {
        std::error_code ec;
        if (fs::is_directory(p / "scenes", ec)) return p.string();
    }
    return (exe.parent_path() / "assets").string();
}

int RunGame(const Options& options) {
    // A player's console shows only what needs attention; the log file gets every line.
    struct ConsoleLevel {
        LogLevel before;
        // Puts the earlier console level back on every way out of RunGame, including the early
        // error returns.
        ~ConsoleLevel() { Log::SetConsoleLevel(before); }
    } console{Log::SetConsoleLevel(options.verbose ? LogLevel::Info : LogLevel::Warning)};
    if (!options.logFile.empty() && !Log::SetFile(options.logFile)) {
        std::fprintf(stderr, "novaraider: cannot write the log file %s\n", options.logFile.c_str());
        return 2;
    }
    // The optional is tested, not its value, so an explicit seed of 0 is honoured. Without one the
    // clock supplies the seed, and each run differs.
    uint64_t seed = options.seed ? *options.seed
                                 : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Engine engine;
    Random::Seed(seed);
    // No data folder given: the default one.
    PreferenceStore& prefs = engine.Add<PreferenceStore>(options.dataDir);
    engine.SetAssetRoot(FindAssets(options));
    engine.onPersist = [] { Preferences::Save(); };
    RegisterFolders();

    // Comes before the folder lock, the backend and the scene, so a check needs no display and can
    // run beside a game that is being played.
    if (options.validate) return Validate(engine);
    if (!options.service.empty() && !ServiceEndpoint::Current().SetBaseUrl(options.service)) {
        std::fprintf(stderr, "novaraider: --service: \"%s\" is not an http or https address\n", options.service.c_str());
        return 2;
    }

    // A local that lives until RunGame returns, so the lock covers the whole loop and the shutdown
    // after it. Only Taken turns saving off; after Failed the game still tries to save.
    DataDirLock dataLock(prefs.Directory());
    if (dataLock.state() == DataDirLock::State::Taken) {
        std::fprintf(stderr, "novaraider: another Nova Raider is using %s; playing without saving\n",
                     prefs.Directory().c_str());
        Log::Warning("novaraider: ", prefs.Directory().string(), " is in use by another instance; not saving");
        prefs.SetReadOnly(true);
    }

    InputSystem& input = AddEngineServices(engine, {InputSettings::Load(engine.AssetRoot() / InputSettings::kProjectFile)});

    // The project's layer matrix keeps shots from testing against shots; without the file every layer meets every layer.
    const fs::path physicsSettings = engine.AssetRoot() / "settings" / "physics.json";
    if (std::error_code ec; fs::exists(physicsSettings, ec)) Physics2D::LoadSettings(physicsSettings);
    // A replay must take the same frames as its recording did, whatever the machine's load.
    if (!options.replay.empty() || !options.record.empty()) engine.SetSynchronousLoads(true);
    if (!options.replay.empty()) {
        if (!input.StartReplay(options.replay)) return 2;
        // The recording's own seed replaces the one set earlier, so random draws repeat those of
        // the recorded run. A recording without a seed leaves the earlier one in force.
        if (auto replaySeed = input.ReplaySeed()) Random::Seed(*replaySeed);
    }
    if (!options.record.empty() && !input.StartRecording(options.record, seed)) return 2;
    PointerSystem pointer;
    engine.AddSystem(&pointer);
    RenderSystem render;
    engine.AddSystem(&render);

    // The window's first size, for checks of other shapes ("720x1280"); the window stays resizable. A
    // headless run takes it as its screen, so the same shapes can be played and recorded without one.
    int askedWidth = 0, askedHeight = 0;
    if (const char* size = std::getenv("NR_WINDOW_SIZE"))
        if (std::sscanf(size, "%dx%d", &askedWidth, &askedHeight) != 2 || askedWidth <= 0 || askedHeight <= 0) {
            Log::Warning("novaraider: NR_WINDOW_SIZE \"", size, "\" is not WIDTHxHEIGHT");
            // Zero stands for no size asked. Later code tests the width alone, so both are cleared
            // together: "720x0" must not leave a width of 720 behind.
            askedWidth = askedHeight = 0;
        }
    std::unique_ptr<Backend> backend;
    if (!options.headless) {
        SdlOptions so;
        so.screenshotPath = options.screenshot;
        // Without a limit frames is -1, which becomes 1 here, as does 0; a limit of 120 stays 120.
        so.screenshotFrames = options.frames > 0 ? options.frames : 1;
        so.renderSystem = &render;
        if (options.fast) so.vsync = so.pace = false;
        if (askedWidth > 0) {
            so.width = askedWidth;
            so.height = askedHeight;
        }
        backend = MakeSdlBackend(so);
        if (!backend->Init(engine)) {
            // A screenshot cannot be had from the headless fallback, so this case stops with an
            // error instead of running on without a window.
            if (!options.screenshot.empty()) {
                Log::Error("novaraider: no display to open the window on; the screenshot cannot be taken");
                return 1;
            }
            Log::Warning("novaraider: no display to open the window on; running headless");
            // Dropping the failed backend leaves the pointer null, which leads into the headless
            // block below.
            backend.reset();
        }
    }
    // Reached both when a headless run was asked for and when the window could not be opened.
    if (!backend) {
        backend = std::make_unique<HeadlessBackend>();
        if (!backend->Init(engine)) return 1;
        if (askedWidth > 0) Screen::SetSize(askedWidth, askedHeight);
    }

    // A scene named on the command line wins over both defaults, also under the pilot.
    std::string scene = options.scene.empty() ? (options.autopilot ? "GameScene" : "FirstScene") : options.scene;
    if (!engine.SceneExists(scene)) {
        Log::Error("novaraider: no scene named \"", scene, "\" under ", engine.AssetRoot().string());
        // The backend is already running at this point, so it has to be shut down before
        // returning.
        backend->Shutdown(engine);
        return 2;
    }
    // Set before LoadScene so that the scene starts with the chosen wave. The default of -1 leaves
    // the level number alone.
    if (options.level > 0) LevelManager::levelNo = options.level;
    FrameRateDisplay::Install(options.showFps); // in every scene, for F3
    if (options.showLeaderboard)
        GameService::Current().Authenticate([](bool ok) { if (ok) GameService::Current().ShowLeaderboardUI(); });
    // The pilot's games are not the player's: its progress is not saved.
    std::unique_ptr<autopilot::PilotRun> pilot;
    if (options.autopilot) {
        prefs.SetReadOnly(true);
        pilot = std::make_unique<autopilot::PilotRun>(
            autopilot::RunSettings{.idle = options.idlePilot,
                                   .wholeRun = options.run,
                                   .endless = options.endless,
                                   .carryOn = options.carryOn,
                                   .maxSeconds = options.maxSeconds});
        engine.AddSystem(pilot.get());
    }
    engine.LoadScene(scene);
    if (options.showInterstitial) InterstitialPreview::Add();
    // After the backend's start: its own handlers would end the loop on some signals only.
    QuitSignals signals;
    const auto started = std::chrono::steady_clock::now();
    int frame = 0;
    // The pilot's runs report the wall time of the game's frames: the loop's step and present, less the
    // pilot's own looking and choosing, which no player's frame pays.
    autopilot::FrameTimes frameTimes;
    // A negative limit runs until something else ends the loop. With a limit of 0 the scene is
    // loaded but no frame is stepped, and the normal shutdown follows.
    while (options.frames < 0 || frame < options.frames) {
        // The handler only notes the signal; leaving the loop here takes the same path as any
        // other quit, so the shutdown steps below still run.
        if (int sig = QuitSignals::Received()) {
            Log::Info("novaraider: signal ", sig, ": quitting");
            break;
        }
        if (!backend->PumpEvents(engine)) break;
        // Frames count from 0, so a value of 100 plays 100 frames undrawn, 0 to 99, and draws from
        // frame 100 on. The undrawn ones are still stepped in full.
        render.SetDrawing(frame >= options.drawFrom);
        float dt = backend->FrameDelta();
        // A replay supplies the recorded frame times, so game time advances as it did then. When
        // it has none for this frame, the backend's time is used.
        if (input.IsReplaying()) dt = input.ReplayFrameDelta().value_or(dt);
        const auto frameStart = std::chrono::steady_clock::now();
        engine.Step(dt);
        backend->Present(engine);
        // If step and present took 9 ms and the pilot's part was 2 ms, 7 ms are recorded.
        if (pilot)
            frameTimes.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count() -
                           pilot->FrameCost());
        ++frame;
        // Measured in wall-clock seconds since the loop was set up, not in game time, so saving
        // does not depend on the speed of the game. It comes after the step, when this frame's
        // changes have been made.
        prefs.SaveIfDue(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        // Tested after the frame, so the one that asked to quit is still presented and counted.
        if (engine.QuitRequested() || (pilot && pilot->Done())) break;
    }
    // The game is told of the quit while the backend and the systems are still in place; only then
    // are they taken down.
    engine.ApplicationQuit();
    input.StopRecording();
    backend->Shutdown(engine);
    // Both systems are locals declared after the engine and so are destroyed before it. They are
    // removed first so that the engine is not left with pointers to them.
    engine.RemoveSystem(&render);
    engine.RemoveSystem(&pointer);
    Log::Info("novaraider: ", frame, " frames, ", Time::time(), " s of game time");
    if (pilot) {
        pilot->Finish();
        engine.RemoveSystem(pilot.get());
        for (const auto& line : autopilot::ReportLines(pilot->Results())) std::fprintf(stdout, "%s\n", line.c_str());
        // Flushed before the stderr line so that the results come first when both streams go to
        // the same place.
        std::fflush(stdout);
        // On stderr: stdout holds the results' lines only.
        std::fprintf(stderr, "autopilot: %s\n", frameTimes.Format().c_str());
        // The store was made read-only for the pilot, so the exit code speaks of the levels and
        // not of saving.
        return pilot->AllCleared() ? 0 : 1;
    }
    // The player was told when the save failed; scripts learn it here.
    return prefs.LastSaveFailed() ? 1 : 0;
}
