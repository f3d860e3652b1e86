#pragma once
// Clip and controller assets by name, read from anim/ under the engine's asset root on first use
// (<name>.json for clips, <name>.controller.json for animator controllers) and kept with that engine: a
// fresh engine starts empty. Finding and adding need a current engine.
// Names are relative asset names: letters, digits, '_', '-', ' ', '.' and '/' between folders; anything
// else (a '..' step, an absolute path) is refused with a log line and reads as missing.
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/anim/AnimationClip.h"

namespace platform {

class AnimatorController;

class AnimationClips {
public:
    // Null (one log line per name) when missing or unreadable.
    static std::shared_ptr<const AnimationClip> Find(std::string_view name);
    static std::shared_ptr<const AnimatorController> FindController(std::string_view name);
    // Clips and controllers made in code (tests, tools); replaces one of the same name.
    static void Add(std::shared_ptr<const AnimationClip> clip);
    static void AddController(std::string name, std::shared_ptr<const AnimatorController> controller);
    // Forgets everything of the current engine; refs resolve again on their next use.
    static void Clear();
    // Changes at every Clear and differs between engines (0 without one), so refs know to look again.
    static int Generation();
    static bool IsSafeName(std::string_view name);
    // Reads a whole file; false when it cannot be read.
    static bool ReadText(const std::filesystem::path& file, std::string& out);
};

} // namespace platform
