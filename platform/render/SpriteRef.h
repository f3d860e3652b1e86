#pragma once
// A designer field naming a sprite: scene files give the name ("ship_base", or null for none); the
// sprite is looked up on first use and cached until the sprite database is cleared.
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/render/Sprites.h"

namespace platform {

struct LoadContext;
template <class T> struct FieldCodec;

class SpriteRef {
public:
    SpriteRef() = default;
    SpriteRef(std::nullptr_t) {}
    explicit SpriteRef(std::string n) : name(std::move(n)) {}
    SpriteRef(const Sprite* s);

    const std::string& Name() const { return name; }
    // Null when unset or when no sprite has the name (logged once by Sprites).
    const Sprite* Get() const;
    const Sprite* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const SpriteRef& o) const { return name == o.name; }

private:
    std::string name;
    mutable const Sprite* cached = nullptr;
    mutable int generation = 0;
};

template <> struct FieldCodec<SpriteRef> {
    static const char* Name() { return "sprite name"; }
    static bool Load(SpriteRef& v, const nlohmann::json& j, LoadContext& ctx);
    static constexpr bool kRefs = false;
};

} // namespace platform
