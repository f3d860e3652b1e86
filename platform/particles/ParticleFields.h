#pragma once
// How the particle fields read from scene and template files (see ParticleModules.h for the forms).
// Only for the .cpp files of this folder, before their Reflect functions.
#include <string_view>

#include "platform/Fields.h"
#include "platform/particles/ParticleModules.h"

namespace platform {

template <> struct FieldCodec<FloatRange> {
    static const char* Name() { return "number or [min, max]"; }
    static bool Load(FloatRange& v, const Json& j, LoadContext& ctx);
    static constexpr bool kRefs = false;
};

template <> struct FieldCodec<ColorRange> {
    static const char* Name() { return "colour or {min, max}"; }
    static bool Load(ColorRange& v, const Json& j, LoadContext& ctx);
    static constexpr bool kRefs = false;
};

// Enums by name (or by number, as other enums).
template <> struct FieldCodec<ParticleShapeType> {
    static const char* Name() { return "\"Point\", \"Circle\" or \"Cone\""; }
    static bool Load(ParticleShapeType& v, const Json& j, LoadContext& ctx);
    static constexpr bool kRefs = false;
};

template <> struct FieldCodec<SimulationSpace> {
    static const char* Name() { return "\"Local\" or \"World\""; }
    static bool Load(SimulationSpace& v, const Json& j, LoadContext& ctx);
    static constexpr bool kRefs = false;
};

} // namespace platform
