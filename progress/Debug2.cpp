/*
 * Passes messages on to platform::Log at info, error or warning level, each method testing the
 * shared isDebugBuild flag at the moment of the call. The flag starts false, so setting it takes
 * effect from the next call on.
 */
#include "progress/Debug2.h"

#include "platform/GameObject.h"
#include "platform/Log.h"


bool Debug2::isDebugBuild = false;

namespace {
// The view borrows the object's name without copying it, so it must be used before the object goes
// away or is renamed.
std::string_view NameOf(const platform::GameObject* context) { return context ? std::string_view(context->name) : "null"; }
} // namespace

void Debug2::Log(std::string_view message) {
    if (isDebugBuild) platform::Log::Info("MYLOG:", message);
}

void Debug2::Log(std::string_view message, const platform::GameObject* context) {
    // NameOf runs inside the test, so the context is not touched while logging is off.
    if (isDebugBuild) platform::Log::Info(message, " (", NameOf(context), ")");
}

void Debug2::LogError(std::string_view message) {
    if (isDebugBuild) platform::Log::Error(message);
}

void Debug2::LogError(std::string_view message, const platform::GameObject* context) {
    if (isDebugBuild) platform::Log::Error(message, " (", NameOf(context), ")");
}

void Debug2::LogWarning(std::string_view message) {
    if (isDebugBuild) platform::Log::Warning(message);
}

void Debug2::LogWarning(std::string_view message, const platform::GameObject* context) {
    if (isDebugBuild) platform::Log::Warning(message, " (", NameOf(context), ")");
}
