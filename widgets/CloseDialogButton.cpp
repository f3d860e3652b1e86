#include "widgets/CloseDialogButton.h"

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

using namespace platform;

void CloseDialogButton::Reflect(TypeBuilder<CloseDialogButton>& b) { b.Field<&CloseDialogButton::dialog>(); }

void CloseDialogButton::DoneZoomOut() {
    Log::Info("CloseDialogButton::OnMouseDown");
    GameObject* d = dialog.Get();
    if (!d) return;
    // The dialog framework lies above the widgets: its controller answers this by name.
    d->SendMessage("HideWithoutAnimation", {}, SendOptions::DontRequireReceiver);
    if (GameObject* still = dialog.Get()) still->SetActive(false);
}
