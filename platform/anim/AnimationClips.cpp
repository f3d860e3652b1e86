/*
 * Finds clips and controllers by name, reading them from the anim folder under the asset root and
 * keeping them in a cache that belongs to the current engine. Find and FindController take the
 * same path: cache, name check, file, parser, then store. A failure on the way goes through
 * Missing, which logs it, and the caller gets null. Add and AddController put ready-made objects
 * in the same cache, where they are found before any file is read.
 */
#include "platform/anim/AnimationClips.h"

#include <atomic>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/anim/AnimatorController.h"

namespace platform {

namespace {

// Never repeated in the process: a ref that resolved in an earlier engine looks again in this one.
int NextGeneration() {
    // Starts at 1, which leaves 0 for Generation to return when there is no engine.
    static std::atomic<int> next{1};
    return next++;
}

// The current engine's clips and controllers; they die with it.
struct Cache {
    // std::less<> lets find take a string_view without building a string.
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers;
    std::set<std::string, std::less<>> missing;
    int generation = NextGeneration();
};

Cache& TheCache() { return Engine::Current().FindOrAdd<Cache>(); }

bool Missing(std::string_view kind, std::string_view name, std::string_view why) {
    Cache& c = TheCache();
    // The kind is part of the key, so a clip and a controller of the same name each get their own
    // warning.
    std::string key = std::string(kind) + ":" + std::string(name);
    // Only the log line is held back: the lookups do not consult this set, so a later call tries
    // the file again.
    if (c.missing.insert(key).second) Log::Warning("AnimationClips: ", kind, " \"", name, "\" ", why);
    return false;
}

std::filesystem::path AnimFolder() { return Engine::Current().AssetRoot() / "anim"; }

} // namespace

// Checks a name before it is joined to the folder path. "enemies/boss" passes; "/a", "a//b" and
// "../a" do not, and backslashes and colons fail the character test. Dots inside a longer part, as
// in "a..b", are allowed.
bool AnimationClips::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        std::string_view part = name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char ch : part) {
            bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                      ch == '-' || ch == ' ' || ch == '.';
            if (!ok) return false;
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return true;
}

bool AnimationClips::ReadText(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

std::shared_ptr<const AnimationClip> AnimationClips::Find(std::string_view name) {
    if (name.empty()) return nullptr;
    Cache& c = TheCache();
    if (auto it = c.clips.find(name); it != c.clips.end()) return it->second;
    // The comma operator drops the result of Missing, so the failure is logged and null is
    // returned.
    if (!IsSafeName(name)) return Missing("clip", name, "is not an asset name"), nullptr;
    auto file = AnimFolder() / (std::string(name) + ".json");
    std::string text;
    if (!ReadText(file, text)) return Missing("clip", name, "not found"), nullptr;
    auto clip = AnimationClip::Parse(text, std::string(name), file.string());
    if (!clip) return Missing("clip", name, "is not a clip"), nullptr;
    // Replaces any name Parse took from the file, so that the clip's name and its cache key agree.
    clip->name = std::string(name); // the asset name is the state name players use
    c.clips[std::string(name)] = clip;
    return clip;
}

std::shared_ptr<const AnimatorController> AnimationClips::FindController(std::string_view name) {
    if (name.empty()) return nullptr;
    Cache& c = TheCache();
    if (auto it = c.controllers.find(name); it != c.controllers.end()) return it->second;
    if (!IsSafeName(name)) return Missing("controller", name, "is not an asset name"), nullptr;
    auto file = AnimFolder() / (std::string(name) + ".controller.json");
    std::string text;
    if (!ReadText(file, text)) return Missing("controller", name, "not found"), nullptr;
    auto ctl = AnimatorController::Parse(text, std::string(name), file.string());
    if (!ctl) return Missing("controller", name, "is not a controller"), nullptr;
    c.controllers[std::string(name)] = ctl;
    return ctl;
}

void AnimationClips::Add(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return;
    // Replaces an entry of the same name. The key is read before the assignment empties clip,
    // since std::move by itself moves nothing.
    TheCache().clips[clip->name] = std::move(clip);
}

void AnimationClips::AddController(std::string name, std::shared_ptr<const AnimatorController> controller) {
    if (!controller) return;
    TheCache().controllers[std::move(name)] = std::move(controller);
}

// The fresh cache has a new generation and an empty missing set, so old warnings can appear again.
// Clips still held elsewhere live on through their shared pointers.
void AnimationClips::Clear() { TheCache() = Cache(); }

int AnimationClips::Generation() { return Engine::HasCurrent() ? TheCache().generation : 0; }

} // namespace platform
