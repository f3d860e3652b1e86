#include "platform/render/SpriteRef.h"

#include "platform/Fields.h"

namespace platform {

SpriteRef::SpriteRef(const Sprite* s) {
    if (!s) return;
    name = s->name;
    cached = s;
    generation = Sprites::Generation();
}

const Sprite* SpriteRef::Get() const {
    if (name.empty()) return nullptr;
    if (!cached || generation != Sprites::Generation()) {
        cached = Sprites::Find(name);
        generation = Sprites::Generation();
    }
    return cached;
}

bool FieldCodec<SpriteRef>::Load(SpriteRef& v, const Json& j, LoadContext&) {
    if (j.is_null()) {
        v = SpriteRef();
        return true;
    }
    if (!j.is_string()) return false;
    v = SpriteRef(j.get<std::string>());
    return true;
}

} // namespace platform
