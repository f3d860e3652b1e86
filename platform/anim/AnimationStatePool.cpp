/*
 * Keeps four stacks of spare storage, one each for states, flag vectors and the two kinds of outer
 * list. Give resets what a player held and pushes it, and the Take methods pop from the back or
 * fall back to something new or empty.
 */
#include "platform/anim/AnimationStatePool.h"

#include "platform/Engine.h"

namespace platform {

AnimationStatePool* AnimationStatePool::Current() {
    return Engine::HasCurrent() ? &Engine::Current().FindOrAdd<AnimationStatePool>() : nullptr;
}

std::unique_ptr<AnimationState> AnimationStatePool::TakeState() {
    if (spareStates.empty()) return std::make_unique<AnimationState>();
    std::unique_ptr<AnimationState> s = std::move(spareStates.back());
    spareStates.pop_back();
    return s;
}

std::vector<bool> AnimationStatePool::TakeFlags() {
    if (spareFlags.empty()) return {};
    std::vector<bool> f = std::move(spareFlags.back());
    spareFlags.pop_back();
    return f;
}

void AnimationStatePool::TakeLists(std::vector<std::unique_ptr<AnimationState>>& states,
                                   std::vector<std::vector<bool>>& flags) {
    // A list that already owns storage is left alone, because moving a spare over it would free
    // that storage.
    if (!spareStateLists.empty() && states.capacity() == 0) {
        states = std::move(spareStateLists.back());
        spareStateLists.pop_back();
    }
    if (!spareFlagLists.empty() && flags.capacity() == 0) {
        flags = std::move(spareFlagLists.back());
        spareFlagLists.pop_back();
    }
}

void AnimationStatePool::Give(std::vector<std::unique_ptr<AnimationState>>& states, std::vector<std::vector<bool>>& flags) {
    for (auto& s : states) {
        // Null entries are dropped here, so TakeState can hand out a spare without testing it.
        if (!s) continue;
        // The name steps aside during the reset, since assigning a fresh state would otherwise
        // replace its character buffer. The reset also releases the clip.
        std::string name = std::move(s->name);
        *s = AnimationState{};
        name.clear();
        s->name = std::move(name);
        spareStates.push_back(std::move(s));
    }
    for (auto& f : flags) {
        f.clear();
        spareFlags.push_back(std::move(f));
    }
    states.clear();
    flags.clear();
    if (states.capacity()) spareStateLists.push_back(std::move(states));
    if (flags.capacity()) spareFlagLists.push_back(std::move(flags));
    // The caller's lists end with no capacity, which is what TakeLists looks for.
    std::vector<std::unique_ptr<AnimationState>>().swap(states);
    std::vector<std::vector<bool>>().swap(flags);
}

} // namespace platform
