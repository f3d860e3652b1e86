#include "ads/GDPRDialog.h"

#include "platform/Fields.h"
#include "platform/GameObject.h"

using namespace platform;

void GDPRDialog::Reflect(TypeBuilder<GDPRDialog>& b) { b.Field<&GDPRDialog::animator>(); }

// Null until the animator has its controller: one not yet created starts hidden anyway, and one
// without a controller cannot show anything.
Animator* GDPRDialog::FindAnimator() {
    if (!animator) animator = gameObject().GetComponent<Animator>();
    Animator* a = animator.Get();
    return a && a->Controller() ? a : nullptr;
}

void GDPRDialog::Start() {
    started = true;
    Hide();
    gameObject().SetActive(false);
}

void GDPRDialog::Show() {
    gameObject().SetActive(true);
    if (Animator* a = FindAnimator()) {
        a->SetBool("Off", false);
        a->SetTrigger("On");
    }
}

void GDPRDialog::Hide() {
    if (Animator* a = FindAnimator()) {
        a->SetBool("On", false);
        a->SetBool("Off", true);
        a->SetTrigger("Off");
    } else if (started) {
        gameObject().SetActive(false); // before its first frame the page deactivates itself
    }
}

void GDPRDialog::ResetAnimationParameters() {
    if (Animator* a = FindAnimator()) {
        a->SetBool("On", false);
        a->SetBool("Off", false);
    }
}

bool GDPRDialog::IsShown() {
    if (!gameObject().activeSelf()) return false;
    Animator* a = FindAnimator();
    return !a || !a->GetBool("Off");
}
