#include "platform/anim/AnimationClipRef.h"

#include "platform/Fields.h"
#include "platform/anim/AnimationClips.h"

namespace platform {

AnimationClipRef::AnimationClipRef(std::shared_ptr<const AnimationClip> c) : cached(std::move(c)), generation(kHandedOver) {
    if (cached) name = cached->name;
}

const std::shared_ptr<const AnimationClip>& AnimationClipRef::Get() const {
    if (generation == kHandedOver || name.empty()) return cached;
    // A miss is kept as well: the name is looked up again only once the clips change.
    const int now = AnimationClips::Generation();
    if (generation != now) {
        cached = now != 0 ? AnimationClips::Find(name) : nullptr;
        generation = now;
    }
    return cached;
}

float AnimationClipRef::length() const { return Get() ? Get()->length : 0.0f; }

bool FieldCodec<AnimationClipRef>::Load(AnimationClipRef& v, const Json& j, LoadContext&) {
    if (j.is_null()) {
        v = AnimationClipRef();
        return true;
    }
    if (!j.is_string()) return false;
    v = AnimationClipRef(j.get<std::string>());
    return true;
}

} // namespace platform
