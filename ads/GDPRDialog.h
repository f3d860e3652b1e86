#pragma once
// One page of the consent dialog. Its animator has the flags "On" and "Off"; the page fetches the
// animator from its own object the first time it needs it, so the dialog may hide a page before the
// page's first frame. The hiding clip deactivates the page at its end; a page without an animator is
// shown and hidden by its active flag alone.
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/anim/Animator.h"

class GDPRDialog : public platform::Component {
    NR_COMPONENT(GDPRDialog, platform::Component)
public:
    platform::Ref<platform::Animator> animator;

    void Start() override;
    void Show();
    void Hide();
    void ResetAnimationParameters();
    // Shown and not on its way out.
    bool IsShown();

private:
    platform::Animator* FindAnimator();
    bool started = false;
};
