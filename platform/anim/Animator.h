#pragma once
// The flag-driven animator: bool and trigger parameters that move it between the named states of its
// controller, each playing a clip on this object and its children. Each LateUpdate (game clock) it
// advances the current state, takes at most one transition, and applies the state's clip. Activation
// starts it over: default state, default parameter values. Unknown parameter names are logged once.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/anim/AnimatorController.h"

namespace platform {

class Animator : public Component {
    NR_COMPONENT(Animator, Component)
public:
    std::string controller; // asset name: anim/<controller>.controller.json
    float speed = 1;

    Animator() = default;
    Animator(const Animator& o);
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

    void SetController(std::shared_ptr<const AnimatorController> c);
    const AnimatorController* Controller() const { return ctl.get(); }

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // Jumps to a state now, from its start; false (logged) when there is none by that name.
    bool Play(std::string_view stateName);

    // Advances by dt seconds: what LateUpdate does with the frame time.
    void Step(float dt);
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view stateName) const { return CurrentStateName() == stateName; }
    // Seconds in the current state, and the same in lengths of its clip.
    float CurrentStateTime() const { return stateTime; }
    float CurrentNormalizedTime() const;

private:
    void ResetToDefaults();
    int Param(std::string_view name) const;
    void ApplyCurrent();
    std::shared_ptr<const AnimatorController> ctl;
    std::vector<bool> values;
    int current = -1;
    float stateTime = 0;
    mutable std::set<std::string, std::less<>> reported;
    std::vector<bool> warned;
};

} // namespace platform
