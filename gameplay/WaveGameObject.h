#pragma once
// One wave of a level, authored as a scene object: its banner, spawn entries, initial drops and
// duration (game seconds). Enemies placed under it in the scene are held back (deactivated) from its
// creation until the wave starts. Lives with its scene object; the game controller reads and runs it.
#include <string>
#include <vector>

#include "gameplay/Spawn.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/TemplateRef.h"

namespace ZAR {
class ZAREnemy;
}

namespace ZAR::Types {

class WaveGameObject : public platform::Component {
    NR_COMPONENT(WaveGameObject, platform::Component)
public:
    std::string waveMessage = "WAVE 1";
    bool isBossLevel = false;
    std::vector<Spawn> spawns;
    std::vector<platform::TemplateRef> initialDropItems; // unset entries are skipped
    float spawnTime = 20;      // duration of a wave that does not spawn in sequence
    float spawnTimeTemp = 0;   // running countdown
    bool spawnInSequence = false;
    std::vector<platform::Ref<ZAREnemy>> predefinedEnemies; // collected and deactivated on creation

    void Awake() override;
    // Activates the predefined enemies again, in order; those destroyed since (an endless repeat
    // replays a wave whose enemies died the first time) are skipped.
    void Activate();
};

} // namespace ZAR::Types
