#include "platform/audio/AudioClips.h"

#include <atomic>
#include <filesystem>
#include <unordered_map>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace platform {

namespace {

constexpr size_t kMaxNameLength = 128;

// Never repeated in the process: a ref that resolved in an earlier engine looks again in this one.
int NextGeneration() {
    static std::atomic<int> next{1};
    return next++;
}

// The current engine's clips; they die with it.
struct Cache {
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> added;
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> loaded; // null: known missing
    std::filesystem::path root;                                              // what `loaded` was read from
    int generation = NextGeneration();
};

Cache& TheCache() { return Engine::Current().FindOrAdd<Cache>(); }

const std::filesystem::path& CurrentRoot() { return Engine::Current().AssetRoot(); }

// The first file of the search order that exists, or empty.
std::filesystem::path FindFile(const std::filesystem::path& root, const std::string& name) {
    const std::filesystem::path candidates[] = {root / "sfx" / (name + ".wav"), root / "music" / (name + ".wav"),
                                                root / "music" / (name + ".ogg")};
    for (const auto& p : candidates) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return {};
}

} // namespace

bool AudioClips::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength || name.front() == '.') return false;
    for (char ch : name) {
        bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                  ch == '-' || ch == '.';
        if (!ok) return false;
    }
    return true;
}

std::shared_ptr<const AudioClip> AudioClips::Get(const std::string& name) {
    Cache& c = TheCache();
    if (auto it = c.added.find(name); it != c.added.end()) return it->second;
    const std::filesystem::path& root = CurrentRoot();
    if (root != c.root) {
        c.loaded.clear();
        c.root = root;
    }
    if (auto it = c.loaded.find(name); it != c.loaded.end()) return it->second;
    std::shared_ptr<const AudioClip> clip;
    if (!IsValidName(name)) {
        Log::Error("AudioClips: refusing the clip name \"", name, "\"");
    } else if (std::filesystem::path file = FindFile(root, name); file.empty()) {
        Log::Error("AudioClips: no clip \"", name, "\" in ", (root / "sfx").string(), " or ",
                   (root / "music").string());
    } else {
        clip = AudioClip::LoadFile(file); // logs why when it fails
    }
    // Misses are kept too, so a bad name costs one log line, not one a frame.
    if (c.loaded.size() < 4096) c.loaded.emplace(name, clip);
    return clip;
}

void AudioClips::Add(const std::string& name, std::shared_ptr<const AudioClip> clip) {
    TheCache().added[name] = std::move(clip);
}

bool AudioClips::Exists(const std::string& name) {
    Cache& c = TheCache();
    if (c.added.count(name)) return true;
    return IsValidName(name) && !FindFile(CurrentRoot(), name).empty();
}

void AudioClips::Clear() {
    Cache& c = TheCache();
    c.added.clear();
    c.loaded.clear();
    c.root.clear();
    c.generation = NextGeneration();
}

int AudioClips::Generation() { return Engine::HasCurrent() ? TheCache().generation : 0; }

} // namespace platform
