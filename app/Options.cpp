/*
 * Turns argv into an Options with CLI11. Most options bind straight to a field, which keeps its
 * default when the option is absent. After the parse come the steps the library is not asked to
 * do: converting the seed text and checking options against each other. A returned code tells the
 * caller to exit; an empty result means run the game.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <iostream>

#include "app/Version.h"

std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
    CLI::App app{"Nova Raider: a 2D arcade space shooter", "novaraider"};
    // The throw is the normal way out here: it leaves the parse at once and is caught below, where
    // the version is printed.
    app.add_flag_callback(
        "--version", [] { throw CLI::CallForVersion(); }, "Print the version and exit");
    app.add_flag("--headless", o.headless, "Run without a window or sound device");
    app.add_option("--scene", o.scene, "Open this scene instead of the first screen");
    // The check refuses negative numbers, so the -1 for no limit can only come from leaving the
    // option out.
    app.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", o.dataDir, "Keep saves here (default: $XDG_DATA_HOME/novaraider)");
    app.add_option("--assets", o.assetsDir, "Read the built assets from this folder");
    app.add_option("--log", o.logFile, "Also write the log to this file");
    app.add_flag("--verbose", o.verbose, "Also show informational log lines on the console");
    // Read as text: a numeric read would wrap a negative seed and pin one beyond 64 bits to the maximum.
    std::string seed;
    auto* seedOpt = app.add_option("--seed", seed, "Seed the random generator, for a repeatable run (0 to 2^64-1)");
    app.add_option("--level", o.level, "Start the level scene at this wave (1-27)")->check(CLI::Range(1, 27));
    app.add_option("--screenshot", o.screenshot, "With --frames: write a PNG after the last frame and exit");
    app.add_option("--draw-from", o.drawFrom, "In the window: play the frames before this one without drawing them")
        ->check(CLI::NonNegativeNumber);
    app.add_flag("--fast", o.fast, "In the window: frames as fast as the machine draws them, with no pacing or vsync");
    app.add_option("--record", o.record, "Record the input to this file");
    app.add_option("--replay", o.replay, "Feed the input recorded in this file");
    app.add_option("--service", o.service, "Use the maker's web service at this http(s) address");
    app.add_flag("--validate", o.validate, "Check every scene and template under the assets and exit");
    app.add_flag("--show-interstitial", o.showInterstitial, "Show a house interstitial ad once it has loaded");
    app.add_flag("--show-fps", o.showFps, "Show the frame-rate meter (F3 shows or hides it)");
    app.add_flag("--show-leaderboard", o.showLeaderboard, "Sign in to the game service and open its leaderboard screen");
    app.add_flag("--autopilot", o.autopilot, "Let the pilot play the level and print one line a level (exit 1 unless all cleared)");
    app.add_flag("--idle-pilot", o.idlePilot, "With --autopilot: a pilot that never moves the ship");
    app.add_flag("--run", o.run, "With --autopilot: play on from the level to the last one");
    app.add_option("--max-seconds", o.maxSeconds, "With --autopilot: game seconds before a level counts as not cleared")
        ->check(CLI::PositiveNumber);
    app.add_option("--endless", o.endless, "With --autopilot: play the run to the last level, then this many endless repeats")
        ->check(CLI::Range(0, 1000000));
    app.add_flag("--carry-on", o.carryOn, "With --autopilot --run: after a level lost or out of time, go on with the next");
    // CLI11's help and version exceptions derive from ParseError, so they must be caught before
    // it; otherwise asking for help would be reported as an error with code 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // Prints the help text and gives back the library's success code, 0.
        return app.exit(e);
    } catch (const CLI::CallForVersion&) {
        std::cout << "novaraider " << kVersion << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "novaraider: " << e.what() << "\nRun with --help for the options.\n";
        return 2;
    }
    // Tests whether the option was given, not whether its text is empty, so an empty seed is
    // refused below rather than ignored.
    if (*seedOpt) {
        uint64_t value = 0;
        const char* end = seed.data() + seed.size();
        const auto [ptr, ec] = std::from_chars(seed.data(), end, value);
        // The whole text must be one number in range. "12abc" stops at the a, so ptr is not at the
        // end; "-1" fails because an unsigned read takes no sign; 18446744073709551616 is one past
        // the maximum and sets an error code.
        if (seed.empty() || ec != std::errc() || ptr != end) {
            std::cerr << "novaraider: --seed: \"" << seed << "\" is not a whole number from 0 to 2^64-1\n";
            return 2;
        }
        o.seed = value;
    }
    // An endless count of 0 equals the default, so it passes without the pilot.
    if ((o.idlePilot || o.run || o.endless > 0 || o.carryOn) && !o.autopilot) {
        std::cerr << "novaraider: --idle-pilot, --run, --endless and --carry-on go with --autopilot\n";
        return 2;
    }
    // The repeats begin after the last level, so the run has to go that far. Done after the check
    // above, which looks at what was typed.
    if (o.endless > 0) o.run = true;
    if (!o.screenshot.empty() && o.headless) {
        std::cerr << "novaraider: --screenshot needs a window; it cannot be taken with --headless\n";
        return 2;
    }
    return std::nullopt;
}
