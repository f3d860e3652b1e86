#pragma once
// A designer field naming an audio clip (see AudioClips for where names lead), resolved on first use
// and cached until the clips are cleared or another engine's are current; or a clip handed over
// directly in code, which it keeps. Two refs are equal when they lead to the same clip (two unset
// ones too). In scene files: a clip name string, or null / "" for none.
#include <cstddef>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/NameTable.h"
#include "platform/audio/AudioClip.h"

namespace platform {

struct LoadContext;
template <class T> struct FieldCodec;

class AudioClipRef {
public:
    AudioClipRef() = default;
    AudioClipRef(std::nullptr_t) {}
    explicit AudioClipRef(std::string_view clipName) : name(NameTable::Intern(clipName)) {}
    AudioClipRef(std::shared_ptr<const AudioClip> clip);

    const std::string& Name() const { return *name; }
    // Null (after one log line from AudioClips) when the name leads nowhere; null without a log when unset
    // or, for a name, without an engine.
    std::shared_ptr<const AudioClip> Get() const;
    explicit operator bool() const { return Get() != nullptr; }
    bool IsSet() const { return !name->empty() || cached; }
    // Seconds; 0 without a clip.
    float Length() const;

    friend bool operator==(const AudioClipRef& a, const AudioClipRef& b) { return a.Get() == b.Get(); }

private:
    static constexpr int kHandedOver = -1;
    const std::string* name = NameTable::Empty(); // kept once: a copy copies a pointer
    mutable std::shared_ptr<const AudioClip> cached;
    mutable int generation = 0; // of the AudioClips it was found in
};

template <> struct FieldCodec<AudioClipRef> {
    static const char* Name() { return "audio clip"; }
    static bool Load(AudioClipRef& v, const nlohmann::json& j, LoadContext& ctx);
    static constexpr bool kRefs = false;
};

} // namespace platform
