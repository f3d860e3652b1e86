#pragma once
// The gameplay stress wave: the level's own templates in one crowded arena, headless at 1/60 s frames.
// Wandering enemies fire orbs and needles from their weapons at the ship (a ghost, so their shots fly
// on), a ring of the ship's laser turrets cuts them down: shield and health hits, hit sparks, shield
// flashes, explosions with debris, the sounds of all of it, and a new enemy for each one that dies.
// "bare" leaves out every effect and every death. The benchmark times it; a test counts its allocations.
#include <filesystem>
#include <memory>
#include <vector>

namespace platform {
class Engine;
class GameObject;
} // namespace platform

class StressWave {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kTurrets = 48;

    struct Counts {
        int enemies = 0, shots = 0, effects = 0, objects = 0;
    };

    // A fresh engine over the built assets, seeded, with the game's services in frame order.
    StressWave(const std::filesystem::path& assets, int wantedEnemies, bool bare);
    ~StressWave();
    StressWave(const StressWave&) = delete;
    StressWave& operator=(const StressWave&) = delete;

    // Keeps the head count and the turrets' targets (new enemies for the dead ones).
    void Tend();
    // One frame of the engine, as the game's loop runs it.
    void Step();
    void Frame() {
        Tend();
        Step();
    }
    // Storage for the peaks of copies still to come, as a game lays it by while it loads.
    void LayBy();
    // What is on screen now (the benchmark's own bookkeeping: it allocates nothing once warm).
    Counts Census();
    int Died() const;
    platform::Engine& GameEngine();

private:
    struct Parts;
    std::unique_ptr<Parts> parts;
};
