#pragma once
// Spawns `shipTemplate` every `interval` game seconds at a random height, `count` times, then
// reports the score it was told about.
#include "platform/Component.h"
#include "platform/Sequence.h"
#include "platform/TemplateRef.h"

class DemoSpawner : public platform::Component {
    NR_COMPONENT(DemoSpawner, platform::Component)
public:
    platform::TemplateRef shipTemplate;
    float interval = 0.5f;
    int count = 5;
    float spawnX = -6;

    void Start() override;
    platform::Sequence SpawnWaves();
    int spawned = 0;
};
