#pragma once
// The pilot's eyes: builds a PilotView from the scene as a player sees it. The ship is the object
// tagged "Player", enemies and their parts are tagged "Enemy", items "Magnet", and enemy shots are the
// objects on the "EnemyShot" layer. Positions come from the transforms, sizes from the colliders'
// bounds, speeds from the change of position since the last look. Nothing else of the game is read.
#include <vector>

#include "platform/Handle.h"
#include "platform/Math.h"
#include "tools/autopilot/PilotView.h"

namespace platform {
class GameObject;
}

namespace autopilot {

class SceneEyes {
public:
    struct Settings {
        int enemyShotLayer = 11; // "EnemyShot" in settings/physics.json
        float topBand = 2.5f;    // the HUD band at the top of the screen, closed to the ship
        float inset = 0.05f;     // kept off the very edge
    };

    SceneEyes() = default;
    explicit SceneEyes(Settings s) : settings(s) {}

    // Fills view from the current scene; dt is the game time since the last look. False when there
    // is no ship (view is left as it was).
    bool Look(float dt, PilotView& view);

private:
    struct Seen {
        platform::ObjectRef ref;
        platform::Vec2 position;
    };
    Body See(const platform::GameObject& o, float dt, float fallbackRadius);

    Settings settings;
    std::vector<Seen> before, now;
    size_t enemiesBefore = 0;
    float stalled = 0;
    std::vector<platform::GameObject*> found;
};

} // namespace autopilot
