#pragma once
// A designer field naming an animation clip asset (anim/<name>.json); null for none. Resolved on first
// use and held from then on.
#include <cstddef>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/anim/AnimationClip.h"

namespace platform {

struct LoadContext;
template <class T> struct FieldCodec;

class AnimationClipRef {
public:
    AnimationClipRef() = default;
    AnimationClipRef(std::nullptr_t) {}
    explicit AnimationClipRef(std::string n) : name(std::move(n)) {}
    AnimationClipRef(std::shared_ptr<const AnimationClip> c);

    const std::string& Name() const { return name; }
    // Null when unset or missing (logged once).
    const std::shared_ptr<const AnimationClip>& Get() const;
    const AnimationClip* operator->() const { return Get().get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsSet() const { return !name.empty(); }
    // The clip's length in seconds; 0 without a clip.
    float length() const;

private:
    std::string name;
    mutable std::shared_ptr<const AnimationClip> cached;
    mutable bool looked = false;
};

template <> struct FieldCodec<AnimationClipRef> {
    static const char* Name() { return "animation clip name"; }
    static bool Load(AnimationClipRef& v, const nlohmann::json& j, LoadContext& ctx);
    static constexpr bool kRefs = false;
};

} // namespace platform
