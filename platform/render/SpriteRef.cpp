#include "platform/render/SpriteRef.h"

#include "platform/Fields.h"
#include "platform/NameTable.h"

namespace platform {

// Sprite names are a finite set of asset names, kept once with the engine's other names.
const std::string* SpriteRef::Intern(std::string_view n) { return NameTable::Intern(n); }

SpriteRef::SpriteRef(std::string_view n) : name(Intern(n)) {}

SpriteRef::SpriteRef(const Sprite* s) {
    if (!s) return;
    name = Intern(s->name);
    generation = Sprites::Generation();
    if (generation != 0) cached = s; // without an engine the sprite has no database to belong to
}

const Sprite* SpriteRef::Get() const {
    if (name->empty()) return nullptr;
    const int now = Sprites::Generation();
    if (!cached || generation != now) {
        cached = Sprites::Find(*name);
        generation = now;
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
