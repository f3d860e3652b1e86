#pragma once
// Clips by name, loaded from the current engine's asset root and kept with that engine:
// <root>/sfx/<name>.wav, else <root>/music/<name>.wav, else <root>/music/<name>.ogg (the built layout
// of the asset pipeline). A name is a plain file stem (letters, digits, '_', '-', '.', no leading dot,
// at most 128 characters); anything else is refused, so scene data never picks a path.
// A missing or bad clip is logged once and reads as null from then on. Disk clips are dropped when
// the asset root changes; clips given by Add stay until Clear. A fresh engine starts empty; every call
// but IsValidName needs a current engine. Game thread only.
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace platform {

class AudioClips {
public:
    // Null when there is no such clip (one error line the first time).
    static std::shared_ptr<const AudioClip> Get(const std::string& name);
    // A clip made in code (tests, synthesised sounds) under a name; it wins over files.
    static void Add(const std::string& name, std::shared_ptr<const AudioClip> clip);
    // True when Get(name) would find something, without loading it or logging.
    static bool Exists(const std::string& name);
    static bool IsValidName(std::string_view name);
    // Forgets every clip of the current engine; refs resolve again on their next use.
    static void Clear();
    // Changes at every Clear and differs between engines (0 without one), so refs know to look again.
    static int Generation();
};

} // namespace platform
