#pragma once
// Spare storage of the Animation players of one engine: the states, warning flags and lists of players
// that died, handed to the next ones built (the copies of a hit effect, say), so that a steady stream of
// effects allocates nothing once the pool holds what the busiest moment needed. A service of the engine.
#include <memory>
#include <vector>

#include "platform/anim/AnimationState.h"

namespace platform {

class AnimationStatePool {
public:
    // The pool of the current engine; null outside one.
    static AnimationStatePool* Current();

    // A state at its defaults (its name's storage kept), and warning flags with none set.
    std::unique_ptr<AnimationState> TakeState();
    std::vector<bool> TakeFlags();
    // Empty lists with some capacity when there are any.
    void TakeLists(std::vector<std::unique_ptr<AnimationState>>& states, std::vector<std::vector<bool>>& flags);
    // Everything in the lists comes back; the lists are left empty.
    void Give(std::vector<std::unique_ptr<AnimationState>>& states, std::vector<std::vector<bool>>& flags);

private:
    std::vector<std::unique_ptr<AnimationState>> spareStates;
    std::vector<std::vector<bool>> spareFlags;
    std::vector<std::vector<std::unique_ptr<AnimationState>>> spareStateLists;
    std::vector<std::vector<std::vector<bool>>> spareFlagLists;
};

} // namespace platform
