/*
 * Logs the end of the zoom-out; Reflect exposes nothing of its own.
 */
#include "widgets/UndoButton.h"

#include "platform/Fields.h"
#include "platform/Log.h"

void UndoButton::Reflect(platform::TypeBuilder<UndoButton>&) {}

void UndoButton::DoneZoomOut() { platform::Log::Info("UndoButton:DoneZoomOut"); }
