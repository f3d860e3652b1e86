#include "platform/audio/AudioClipRef.h"

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/audio/AudioClips.h"

namespace platform {

AudioClipRef::AudioClipRef(std::shared_ptr<const AudioClip> clip) : cached(std::move(clip)) {
    if (!cached) return;
    name = NameTable::Intern(cached->Name());
    generation = kHandedOver;
}

std::shared_ptr<const AudioClip> AudioClipRef::Get() const {
    if (generation == kHandedOver || name->empty()) return cached;
    // Without an engine there are no clips yet: try again on a later call.
    const int now = AudioClips::Generation();
    if (now == 0) return nullptr;
    // A miss is tried again: a clip may be added under the name later.
    if (!cached || generation != now) {
        cached = AudioClips::Get(*name);
        generation = now;
    }
    return cached;
}

float AudioClipRef::Length() const {
    auto clip = Get();
    return clip ? clip->Length() : 0.0f;
}

bool FieldCodec<AudioClipRef>::Load(AudioClipRef& v, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        v = AudioClipRef();
        return true;
    }
    if (!j.is_string()) return false;
    std::string name = j.get<std::string>();
    v = name.empty() ? AudioClipRef() : AudioClipRef(name);
    if (!name.empty() && !AudioClips::IsValidName(name)) ctx.Problem("", Str("bad audio clip name \"", name, "\""));
    else if (!name.empty() && Engine::HasCurrent() && !AudioClips::Exists(name))
        ctx.Problem("", Str("no audio clip named \"", name, "\""));
    return true;
}

} // namespace platform
