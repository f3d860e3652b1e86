#include "platform/render/SpriteRef.h"

namespace platform {

SpriteRef::SpriteRef(const Sprite* s) {
    if (!s) return;
    name = s->name;
    generation = Sprites::Generation();
    if (generation != 0) cached = s; // without an engine the sprite has no database to belong to
}

const Sprite* SpriteRef::Get() const {
    if (name.empty()) return nullptr;
    const int now = Sprites::Generation();
    if (!cached || generation != now) {
        cached = Sprites::Find(name);
        generation = now;
    }
    return cached;
}

} // namespace platform
