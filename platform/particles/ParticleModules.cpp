/*
 * Draws random values from the designers' ranges, and reads those ranges and the particle enums
 * from JSON. Each Load accepts several written forms, sets its target only once the whole value
 * has been read, and returns false for what fits no form. The Reflect functions list the fields of
 * each module for its builder.
 */
#include "platform/particles/ParticleModules.h"

#include "platform/Random.h"
#include "platform/particles/ParticleFields.h"

namespace platform {
namespace {

// Takes a position in `names` or an exact name: for SimulationSpace both 1 and "World" give World,
// while 2, 1.0 and "world" are refused. The name arrays must keep the order of their enums.
template <class E, size_t N>
bool LoadEnum(E& v, const Json& j, const std::string_view (&names)[N]) {
    if (j.is_number_integer()) {
        const int64_t i = j.get<int64_t>(); // wide enough that 2^32 + 1 is not 1
        if (i < 0 || i >= static_cast<int64_t>(N)) return false;
        v = static_cast<E>(i);
        return true;
    }
    if (!j.is_string()) return false;
    const std::string s = j.get<std::string>();
    for (size_t i = 0; i < N; ++i)
        if (names[i] == s) {
            v = static_cast<E>(i);
            return true;
        }
    return false;
}

constexpr std::string_view kShapeNames[] = {"Point", "Circle", "Cone"};
constexpr std::string_view kSpaceNames[] = {"Local", "World"};

} // namespace

// Equal bounds return without a draw, so a constant leaves the random sequence where it was.
float FloatRange::Pick() const { return min == max ? min : Random::Range(min, max); }

// One draw serves all four channels, so the result lies on the straight blend between the two
// colours.
Color ColorRange::Pick() const { return min == max ? min : Color::Lerp(min, max, Random::Value()); }

bool FieldCodec<FloatRange>::Load(FloatRange& v, const Json& j, LoadContext&) {
    float f[2];
    if (j.is_number()) {
        v = FloatRange(j.get<float>());
        return true;
    }
    if (ReadVec(j, f, 2, 2)) {
        v = FloatRange(f[0], f[1]);
        return true;
    }
    // Exactly these two keys: the size test refuses an object with an extra one.
    if (j.is_object() && j.size() == 2 && j.contains("min") && j.contains("max") && ReadFloat(j["min"], f[0]) &&
        ReadFloat(j["max"], f[1])) {
        v = FloatRange(f[0], f[1]);
        return true;
    }
    return false;
}

bool FieldCodec<ColorRange>::Load(ColorRange& v, const Json& j, LoadContext& ctx) {
    Color a, b;
    // An object is read as a range and nothing else; any other form goes to the Color codec as a
    // single colour.
    if (j.is_object()) {
        if (j.size() != 2 || !j.contains("min") || !j.contains("max")) return false;
        if (!FieldCodec<Color>::Load(a, j["min"], ctx) || !FieldCodec<Color>::Load(b, j["max"], ctx)) return false;
        v = ColorRange(a, b);
        return true;
    }
    if (!FieldCodec<Color>::Load(a, j, ctx)) return false;
    v = ColorRange(a);
    return true;
}

bool FieldCodec<ParticleShapeType>::Load(ParticleShapeType& v, const Json& j, LoadContext&) {
    return LoadEnum(v, j, kShapeNames);
}

bool FieldCodec<SimulationSpace>::Load(SimulationSpace& v, const Json& j, LoadContext&) {
    return LoadEnum(v, j, kSpaceNames);
}

void ParticleBurst::Reflect(RecordBuilder<ParticleBurst>& b) {
    b.Field<&ParticleBurst::time>()
        .Field<&ParticleBurst::count>()
        .Field<&ParticleBurst::cycles>()
        .Field<&ParticleBurst::interval>();
}

void EmissionModule::Reflect(RecordBuilder<EmissionModule>& b) {
    b.Field<&EmissionModule::enabled>()
        .Field<&EmissionModule::rateOverTime>()
        .Field<&EmissionModule::bursts>();
}

void ShapeModule::Reflect(RecordBuilder<ShapeModule>& b) {
    b.Field<&ShapeModule::type>()
        .Field<&ShapeModule::radius>()
        .Field<&ShapeModule::angle>()
        .Field<&ShapeModule::emitFromEdge>();
}

void SizeKey::Reflect(RecordBuilder<SizeKey>& b) { b.Field<&SizeKey::time>().Field<&SizeKey::size>(); }

void ColorKey::Reflect(RecordBuilder<ColorKey>& b) { b.Field<&ColorKey::time>().Field<&ColorKey::color>(); }

} // namespace platform
