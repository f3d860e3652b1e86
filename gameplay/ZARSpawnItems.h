#pragma once
// On the game controller's object: drops items[itemIndex] every dropRate game seconds somewhere in
// dropArea (corner to corner), taking the items in turn. The next index is part of the saved run; an
// index saved with a longer list wraps into this one.
#include <vector>

#include "gameplay/SavedRunPart.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/TemplateRef.h"

namespace ZAR {

class ZARSpawnItems : public platform::Component, public SavedRunPart {
    NR_COMPONENT(ZARSpawnItems, platform::Component)
public:
    std::vector<platform::TemplateRef> items;
    int itemIndex = 0;
    float dropRate = 20;
    float dropRateCount = 0;
    platform::Rect dropArea{-8, -4, 8, 4};

    void Update() override;
    void SpawnItem();

    const char* RunKeyWord() const override { return "itemIndex"; }
    int32_t RunValue() const override { return itemIndex; }
    void RestoreRun(int32_t value) override;
};

} // namespace ZAR
