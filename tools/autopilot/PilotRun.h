#pragma once
// A level (or the run from it to the last level) played by the pilot. An engine system: after every
// frame it looks at the scene (SceneEyes), decides (Pilot) and pushes pad 0's stick through the input
// system for the next frame, as a player's pad would; the idle pilot only rests the pointer on the
// ship once, so the ship holds its place. Alongside, it keeps the score card of each level from what the
// HUD and the log show: the wave reached, the score, the ship's health and the items picked up.
// With endless repeats asked for, the run goes on past the last level into endless mode (turning it on
// when the scene leaves it off) and ends after the last level of the last repeat asked for. With carry-on,
// a level lost or not cleared in time is followed by the next one in a fresh load of the scene, so a long
// run goes the whole way whatever the pilot's luck.
// Add it before the scene loads; Done() tells the loop to stop.
#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "tools/autopilot/LevelResult.h"
#include "tools/autopilot/Pilot.h"
#include "tools/autopilot/SceneEyes.h"

namespace ZAR { class ZARGameController; }

namespace autopilot {

struct RunSettings {
    bool idle = false;       // the pilot that does not move
    bool wholeRun = false;   // go on to the last level instead of stopping after the first
    int endless = 0;         // with wholeRun: endless-mode repeats to play after the last level
    bool carryOn = false;    // with wholeRun: after a level lost or out of time, go on with the next
    float maxSeconds = 180;  // game seconds a level may take before it counts as not cleared
};

class PilotRun : public platform::EngineSystem {
public:
    explicit PilotRun(RunSettings settings);
    ~PilotRun() override;

    void EndFrame() override;
    // Wall seconds the pilot itself took in the last frame: its eyes and choices are not the game's cost.
    double FrameCost() const { return frameCost; }

    bool Done() const { return done; }
    // Closes a level still being played as unfinished; call once the loop has ended.
    void Finish();
    const std::vector<LevelResult>& Results() const { return results; }
    bool AllCleared() const;

private:
    void Play();
    void Begin(const ZAR::ZARGameController& gc, float now);
    bool LastLevel(const ZAR::ZARGameController& gc) const;
    bool CarryOn(const ZAR::ZARGameController& gc);
    void Steer(float dt);
    void Keep();
    void End(LevelResult::Outcome outcome, float now);
    void PressContinue(float now);
    void PushStick(platform::Vec2 stick);

    RunSettings settings;
    Pilot pilot;
    SceneEyes eyes;
    PilotView view;
    std::unique_ptr<platform::LogCapture> log; // the item pick-ups, as the log reports them

    std::vector<LevelResult> results;
    LevelResult current;
    bool playing = false;   // a level is being played
    bool waiting = false;   // between a boss's defeat and the next level
    bool done = false;
    int position = -1;      // the level being played, counted on through the repeats
    bool endlessTold = false;
    double frameCost = 0;
    double sceneSince = 0;  // real time the scene was asked for
    float started = 0;      // game time the level began
    float health = -1;      // the ship's, at the last look
    float lastTime = 0;
    float nextTap = 0;
    bool tapDown = false;
    bool pointerRested = false;
    platform::Vec2 stick, lastShip;
    bool haveShip = false;
};

} // namespace autopilot
