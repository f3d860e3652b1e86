#include "tools/autopilot/PilotRun.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "gameplay/ZARGameController.h"
#include "gameplay/ZARPlayer.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "progress/LevelManager.h"
#include "tools/autopilot/PadStick.h"

using namespace platform;

namespace autopilot {

namespace {

constexpr int64_t kFinger = 7;
constexpr float kTapEvery = 1.0f;     // seconds between taps on the continue button
constexpr float kNoLevelAfter = 10.0f; // real seconds to wait for the level's controller

ZAR::ZARGameController* Controller() {
    GameObject* gc = Engine::Current().FindWithTag("GameController");
    return gc ? gc->GetComponent<ZAR::ZARGameController>() : nullptr;
}

// Wave k of repeat r as one count that only grows as play goes on, across the repeats too.
int Position(const ZAR::ZARGameController& gc) { return gc.currentWave + gc.WaveCount() * gc.endlessMode.repeatCount; }

} // namespace

PilotRun::PilotRun(RunSettings s) : settings(s), log(std::make_unique<LogCapture>()) {}

PilotRun::~PilotRun() = default;

bool PilotRun::AllCleared() const {
    return !results.empty() &&
           std::all_of(results.begin(), results.end(), [](const LevelResult& r) { return r.outcome == LevelResult::Outcome::Cleared; });
}

void PilotRun::PushStick(Vec2 s) {
    if (InputSystem* input = InputSystem::Current()) autopilot::PushStick(*input, s);
}

void PilotRun::Steer(float dt) {
    GameObject* ship = Engine::Current().FindWithTag("Player");
    if (!ship) return;
    if (settings.idle) {
        // A hand on the mouse that never moves: the ship follows the pointer, so the pointer rests on it.
        if (!pointerRested)
            if (Camera* cam = Camera::main()) {
                const Vec3 p = cam->WorldToScreenPoint(ship->transform().position());
                if (InputSystem* input = InputSystem::Current()) input->QueueMouseMove(p.x, p.y);
                pointerRested = true;
            }
        return;
    }
    if (!eyes.Look(dt, view)) return;
    // The ship's speed, learnt from how far full stick carried it (items change it).
    if (haveShip && dt > 0 && stick.Length() > 0.99f) {
        const float moved = (view.ship - lastShip).Length() / dt;
        const bool free = view.ship.x > view.areaMin.x + 0.1f && view.ship.x < view.areaMax.x - 0.1f &&
                          view.ship.y > view.areaMin.y + 0.1f && view.ship.y < view.areaMax.y - 0.1f;
        if (free && moved > 0.5f) view.shipSpeed += (moved - view.shipSpeed) * 0.5f;
    }
    lastShip = view.ship;
    haveShip = true;
    stick = pilot.Decide(view);
    PushStick(stick);
}

void PilotRun::PressContinue(float now) {
    InputSystem* input = InputSystem::Current();
    Camera* cam = Camera::main();
    if (!input || !cam) return;
    if (tapDown) {
        const Vec3 p = cam->WorldToScreenPoint({0, 0, 0});
        input->QueueTouch(kFinger, p.x, p.y, TouchPhase::Ended);
        tapDown = false;
        return;
    }
    if (now < nextTap) return;
    nextTap = now + kTapEvery;
    // The button of the boss-defeated screen, tapped where it shows.
    if (GameObject* button = Engine::Current().Find("ContinueLevelButton")) {
        const Vec3 p = cam->WorldToScreenPoint(button->transform().position());
        input->QueueTouch(kFinger, p.x, p.y, TouchPhase::Began);
        tapDown = true;
    }
}

void PilotRun::Begin(const ZAR::ZARGameController& gc, float now) {
    position = Position(gc);
    current = {.level = gc.currentWave + 1, .repeat = gc.endlessMode.repeatCount};
    started = now;
    waiting = false;
    playing = true;
}

// Whether the level just ended (current) is the run's last.
bool PilotRun::LastLevel(const ZAR::ZARGameController& gc) const {
    if (!settings.wholeRun) return true;
    const int n = gc.WaveCount();
    if (current.level < n) return false;
    const auto& e = gc.endlessMode;
    return current.repeat >= settings.endless || !e.repeatAfterEnd || current.repeat >= e.repeatLimit ||
           e.repeatFromWave < 0 || e.repeatFromWave >= n;
}

bool PilotRun::CarryOn(const ZAR::ZARGameController& gc) {
    if (!settings.carryOn || LastLevel(gc)) return false;
    const int n = gc.WaveCount();
    const int from = gc.endlessMode.repeatFromWave;
    int next = current.level; // the wave index after current's
    int repeat = current.repeat;
    if (next >= n) {
        next = from;
        ++repeat;
    }
    if (repeat > 0 && next < from) next = from;
    // The controller starts a level beyond its waves inside a repeat: level k + n * r + 1 is wave
    // repeatFromWave + k of repeat r (its spawns grown once for r, not once for each repeat before it).
    LevelManager::levelNo = repeat == 0 ? next + 1 : next - from + n * repeat + 1;
    Log::Info("autopilot: level ", current.level, " (repeat ", current.repeat, ") ", OutcomeName(current.outcome),
              "; going on with wave ", next + 1, " of repeat ", repeat);
    Engine::Current().LoadScene(Engine::Current().CurrentSceneName());
    playing = waiting = false;
    health = -1;
    haveShip = pointerRested = tapDown = false;
    stick = {};
    PushStick(stick);
    sceneSince = Time::realtimeSinceStartup();
    return true;
}

void PilotRun::End(LevelResult::Outcome outcome, float now) {
    current.outcome = outcome;
    current.time = now - started;
    if (auto* gc = Controller()) current.score = gc->score;
    results.push_back(current);
    playing = false;
}

void PilotRun::Keep() {
    for (const LogLine& line : log->Lines())
        if (line.text.rfind("ZARItem::PickupItem", 0) == 0) ++current.items;
    log->Clear();

    GameObject* ship = Engine::Current().FindWithTag("Player");
    auto* player = ship ? ship->GetComponent<ZAR::ZARPlayer>() : nullptr;
    if (!player) {
        if (health > 0) health = 0; // it was there and is gone
        return;
    }
    const float h = std::max(0.0f, player->health);
    if (health >= 0 && h < health) current.damage += health - h;
    health = h;
}

void PilotRun::EndFrame() {
    const auto start = std::chrono::steady_clock::now();
    Play();
    frameCost = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void PilotRun::Play() {
    if (done) return;
    const float now = static_cast<float>(Time::time());
    const float dt = now - lastTime;
    lastTime = now;
    auto* gc = Controller();
    if (!gc) {
        // Not up yet, or not a level scene at all: then there is nothing to play.
        if (!playing && Time::realtimeSinceStartup() - sceneSince > kNoLevelAfter) {
            Log::Error("autopilot: no object tagged \"GameController\" with a ZARGameController in the scene; nothing to play");
            done = true;
        }
        return;
    }
    if (settings.endless > 0 && !gc->endlessMode.repeatAfterEnd) {
        if (!endlessTold)
            Log::Warning("autopilot: the scene's endless mode is off (repeatAfterEnd false); the run turns it on");
        endlessTold = true;
        gc->endlessMode.repeatAfterEnd = true;
    }
    // An endless run goes on past the last level whether or not this data directory has won the game.
    if (settings.endless > 0) gc->endlessMode.winFirst = false;

    if (!playing && !waiting) {
        // The controller has started once it is starting its first wave; a level is its starting wave.
        if (!gc->WaveIsCleared()) return;
        Begin(*gc, now);
    }

    if (waiting) {
        // After a boss: the next level begins once the game goes on to it.
        if (!gc->isPaused) {
            Begin(*gc, now);
        } else if (now - started > settings.maxSeconds) {
            // The level after the boss's never began.
            const LevelResult boss = current;
            current = {.level = boss.level + 1, .repeat = boss.repeat};
            if (current.level > gc->WaveCount()) current = {.level = gc->endlessMode.repeatFromWave + 1, .repeat = boss.repeat + 1};
            End(LevelResult::Outcome::Timeout, now);
            if (!CarryOn(*gc)) done = true;
            return;
        } else {
            PressContinue(now);
            return;
        }
    }

    Keep();
    if (Position(*gc) > position) {
        End(LevelResult::Outcome::Cleared, now);
        if (LastLevel(*gc)) {
            done = true;
            return;
        }
        if (gc->isPaused) {
            // A boss wave: the game waits on the boss-defeated screen; the stick is let go meanwhile.
            waiting = true;
            stick = {};
            PushStick(stick);
            started = now;
            return;
        }
        Begin(*gc, now);
    } else if (health == 0 || (health < 0 && !Engine::Current().FindWithTag("Player"))) {
        End(LevelResult::Outcome::Lost, now);
        if (!CarryOn(*gc)) done = true;
        return;
    } else if (now - started > settings.maxSeconds) {
        End(LevelResult::Outcome::Timeout, now);
        if (!CarryOn(*gc)) done = true;
        return;
    }
    Steer(dt);
}

void PilotRun::Finish() {
    if (playing) End(LevelResult::Outcome::Unfinished, static_cast<float>(Time::time()));
}

} // namespace autopilot
