#include "widgets/CloseDialogButton.h"

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

using namespace platform;

void CloseDialogButton::Reflect(TypeBuilder<CloseDialogButton>& b) { b.Field<&CloseDialogButton::dialog>(); }

void CloseDialogButton::DoneZoomOut() {
    Log::Info("CloseDialogButton::OnMouseDown");
    if (GameObject* d = dialog.Get()) d->SetActive(false);
}
