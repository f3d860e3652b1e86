#pragma once
// Debug-build logging: every call does nothing unless isDebugBuild is set, which nothing in the game
// does, so the screens and the gameplay log through the engine's log directly.
#include <string_view>

namespace platform {
class GameObject;
}

class Debug2 {
public:
    static bool isDebugBuild;

    // "MYLOG:" and the message.
    static void Log(std::string_view message);
    // The message with the name of its context object, no prefix.
    static void Log(std::string_view message, const platform::GameObject* context);
    static void LogError(std::string_view message);
    static void LogError(std::string_view message, const platform::GameObject* context);
    static void LogWarning(std::string_view message);
    static void LogWarning(std::string_view message, const platform::GameObject* context);
};
