#include "platform/render/SpriteRef.h"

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

} // namespace platform
