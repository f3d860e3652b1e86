#pragma once
// Our own trigger detection: trigger colliders never enter Box2D. Each step every valid collider
// goes into a grid per layer, each trigger queries the grids of the layers it meets, and the pairs
// found are compared with the last step's to give the exits, enters and stays. A trigger on a bullet
// body also meets what it passed through since the last step.
#include <cstdint>
#include <vector>

#include "platform/physics/ContactPairs.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsSlots.h"
#include "platform/physics/TriggerGrid.h"

namespace platform {

class PhysicsSettings;

class TriggerWorld {
public:
    TriggerWorld(PhysicsSlots& slots, const PhysicsSettings& settings) : slots(slots), settings(settings) {}
    TriggerWorld(const TriggerWorld&) = delete;
    TriggerWorld& operator=(const TriggerWorld&) = delete;

    // After the colliders' geometry is refreshed for the step.
    void FindPairs();
    // Room for this many trigger contacts a step, laid by ahead of a peak (the pair lists swap storage).
    void Reserve(size_t contacts);

    PairList& Pairs() { return pairs; }
    const std::vector<ContactEvent>& Exits() const { return exits; }
    // Enters and stays, by key.
    const std::vector<ContactEvent>& EntersAndStays() const { return entersAndStays; }

private:
    void BuildGrids();
    void QueryTriggers();
    void ComparePairs();
    static TriggerGrid::Item ItemOf(int32_t index, const ColliderSlot& s);
    bool Overlaps(const TriggerGrid::Item& a, const TriggerGrid::Item& b) const;
    ContactEvent EventOf(const ContactPair& p, ContactKind kind) const;
    bool Wants(const ContactPair& p, uint32_t call) const;

    PhysicsSlots& slots;
    const PhysicsSettings& settings;
    PairList pairs;

    // scratch, kept for its capacity
    struct TriggerAt {
        uint8_t layer;
        uint32_t index; // in layerItems[layer]
    };
    std::vector<TriggerAt> triggers;
    std::vector<TriggerGrid::Item> layerItems[Physics2D::kLayerCount];
    TriggerGrid grids[Physics2D::kLayerCount];
    uint32_t builtLayers = 0;
    struct Partner {
        int32_t slot;
        uint32_t gen;
    };
    std::vector<Partner> partners;
    std::vector<ContactPair> newPairs;
    std::vector<ContactEvent> exits, entersAndStays;
};

} // namespace platform
