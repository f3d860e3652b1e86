#pragma once
// The shared record of which dialog is on screen. GenericDialogController (dialogs/) writes it as its
// isDialogVisible and currentlyVisibleDialog; the keyboard navigator and the planes read it here, below
// the dialogs. The dialog is held by handle, so it reads as none once its object is gone.
#include "platform/Handle.h"
#include "widgets/ScreenButtonHandler.h"

struct DialogVisibility {
    static inline bool isDialogVisible = false;
    static inline platform::Ref<ScreenButtonHandler> currentlyVisibleDialog;
};
