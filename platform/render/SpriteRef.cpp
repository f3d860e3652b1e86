#include "platform/render/SpriteRef.h"

#include <functional>
#include <mutex>
#include <unordered_set>

#include "platform/Fields.h"

namespace platform {

namespace {
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
} // namespace

const std::string* SpriteRef::Intern(std::string_view n) {
    // Sprite names are a finite set of asset names; scene files may be read on a loading thread.
    static std::mutex lock;
    static std::unordered_set<std::string, NameHash, std::equal_to<>> names{std::string()};
    std::lock_guard<std::mutex> hold(lock);
    auto it = names.find(n);
    if (it == names.end()) it = names.emplace(n).first;
    return &*it;
}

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
