#pragma once
// A designer field naming a sprite: scene files give the name ("ship_base", or null for none); the
// sprite is looked up on first use and cached until the sprite database is cleared or another engine's
// is current. Names are kept once for the process, so copying a reference (a sprite renderer's, with
// every copy of an effect) copies a pointer.
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/render/Sprites.h"

namespace platform {

struct LoadContext;
template <class T> struct FieldCodec;

class SpriteRef {
public:
    SpriteRef() = default;
    SpriteRef(std::nullptr_t) {}
    explicit SpriteRef(std::string_view n);
    SpriteRef(const Sprite* s);

    const std::string& Name() const { return *name; }
    // Null when unset or when no sprite has the name (logged once by Sprites).
    const Sprite* Get() const;
    const Sprite* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const SpriteRef& o) const { return name == o.name; } // one copy a name

private:
    static const std::string* Intern(std::string_view n);
    const std::string* name = Intern({});
    mutable const Sprite* cached = nullptr;
    mutable int generation = 0;
};

template <> struct FieldCodec<SpriteRef> {
    static const char* Name() { return "sprite name"; }
    static bool Load(SpriteRef& v, const nlohmann::json& j, LoadContext& ctx);
    static constexpr bool kRefs = false;
};

} // namespace platform
