/*
 * Registers no fields and no messages, so the type system knows the bare component.
 */
#include "ads/FBAdController.h"

void FBAdController::Reflect(platform::TypeBuilder<FBAdController>&) {}
