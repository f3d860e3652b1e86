#pragma once
// A level (or the run from it to the last level) played by the pilot. An engine system: after every
// frame it looks at the scene (SceneEyes), decides (Pilot) and pushes pad 0's stick through the input
// system for the next frame, as a player's pad would; the idle pilot only rests the pointer on the
// ship once, so the ship holds its place. Alongside, it keeps the score card of each level from what the
// HUD and the log show: the wave reached, the score, the ship's health and the items picked up.
// Add it before the scene loads; Done() tells the loop to stop.
#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "tools/autopilot/LevelResult.h"
#include "tools/autopilot/Pilot.h"
#include "tools/autopilot/SceneEyes.h"

namespace autopilot {

struct RunSettings {
    bool idle = false;       // the pilot that does not move
    bool wholeRun = false;   // go on to the last level instead of stopping after the first
    float maxSeconds = 180;  // game seconds a level may take before it counts as not cleared
};

class PilotRun : public platform::EngineSystem {
public:
    explicit PilotRun(RunSettings settings);
    ~PilotRun() override;

    void EndFrame() override;

    bool Done() const { return done; }
    // Closes a level still being played as unfinished; call once the loop has ended.
    void Finish();
    const std::vector<LevelResult>& Results() const { return results; }
    bool AllCleared() const;

private:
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
    int wave = -1;          // the wave of the level being played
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
