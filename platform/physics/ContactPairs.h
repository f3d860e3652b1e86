#pragma once
// What the pair finders (Box2D contacts, the trigger world, the 3D boxes) hand to the contact
// dispatch: the pairs touching as of the last step, and the calls to make this step.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/physics/Collision2D.h"

namespace platform {

// A pair of slots, the lower first, as one sortable number.
inline uint64_t PairKey(int32_t a, int32_t b) { return (uint64_t(uint32_t(a)) << 32) | uint32_t(b); }
inline int32_t PairKeyA(uint64_t k) { return int32_t(k >> 32); }
inline int32_t PairKeyB(uint64_t k) { return int32_t(k & 0xffffffffu); }

struct ContactPair {
    uint64_t key;
    uint32_t genA, genB; // of the registrations that met: a slot reused by another collider is another pair
    uint8_t delivered;   // bit 0: a's object got the enter call, bit 1: b's
};

// The pairs of one kind as of the last step, sorted by key.
class PairList {
public:
    std::vector<ContactPair> pairs;

    // True while the pair still stands with the same registrations; index is a hint, corrected here.
    bool Live(uint64_t key, uint32_t genA, uint32_t genB, int32_t& index) const {
        if (index < 0 || size_t(index) >= pairs.size() || pairs[size_t(index)].key != key) {
            auto it = std::lower_bound(pairs.begin(), pairs.end(), key,
                                       [](const ContactPair& p, uint64_t k) { return p.key < k; });
            if (it == pairs.end() || it->key != key) return false;
            index = int32_t(it - pairs.begin());
        }
        const ContactPair& p = pairs[size_t(index)];
        return p.genA == genA && p.genB == genB;
    }
    // Drops every pair the slot is in, calling dropped(pair) for each in key order.
    template <class F> void DropPairsOf(int32_t slot, F&& dropped) {
        auto keep = std::remove_if(pairs.begin(), pairs.end(), [&](const ContactPair& p) {
            if (PairKeyA(p.key) != slot && PairKeyB(p.key) != slot) return false;
            dropped(p);
            return true;
        });
        pairs.erase(keep, pairs.end());
    }
};

enum class ContactKind : uint8_t { CollisionEnter, CollisionExit, TriggerEnter, TriggerStay, TriggerExit, Enter3D };

// One call to make to both objects of a pair.
struct ContactEvent {
    ContactKind kind;
    uint8_t sides = 3; // exits: the objects that had the enter call
    int32_t pairIndex = -1;
    uint64_t key = 0;
    uint32_t genA = 0, genB = 0;
    Ref<Component> a, b;
    int32_t contact = -1; // collision enters: index in the Box2D bridge's contact data

    bool IsExit() const { return kind == ContactKind::TriggerExit || kind == ContactKind::CollisionExit; }
};

// How two solid colliders met, as Box2D reported it.
struct ContactData {
    Vec2 relativeVelocity;      // b's body minus a's
    int contactCount = 0;
    ContactPoint2D contacts[2]; // normals from a towards b
};

} // namespace platform
