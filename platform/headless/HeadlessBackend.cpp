/*
 * Runs the engine without window or sound: Init always succeeds, Present and Shutdown do nothing,
 * and PumpEvents returns false once a quit is requested.
 */
#include "platform/headless/HeadlessBackend.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace platform {

bool HeadlessBackend::Init(Engine&) {
    Log::Info("Headless backend: no window and no sound device, frames of ", frame, " s");
    return true;
}

bool HeadlessBackend::PumpEvents(Engine& engine) { return !engine.QuitRequested(); }

void HeadlessBackend::Present(Engine&) {}

void HeadlessBackend::Shutdown(Engine&) {}

} // namespace platform
