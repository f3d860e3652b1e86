/*
 * Resolves a clip name through AnimationClips when the clip is first asked for, and loads such a
 * reference from a JSON string or null.
 */
#include "platform/anim/AnimationClipRef.h"

#include "platform/Fields.h"
#include "platform/anim/AnimationClips.h"

namespace platform {

// Marked as looked up, so the given clip is used without a search by name.
AnimationClipRef::AnimationClipRef(std::shared_ptr<const AnimationClip> c) : cached(std::move(c)), looked(true) {
    if (cached) name = cached->name;
}

const std::shared_ptr<const AnimationClip>& AnimationClipRef::Get() const {
    if (!looked && !name.empty()) {
        cached = AnimationClips::Find(name);
        // Set even when nothing was found, so this reference does not search again.
        looked = true;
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
