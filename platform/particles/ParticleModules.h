#pragma once
// The designer-set parts of a particle system: value ranges, bursts, emission, emitter shape and the
// over-lifetime keys. Plain values; units are seconds, world units, degrees and particles a second.
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/PoolAllocator.h"

namespace platform {

template <class T> class RecordBuilder;

// A value drawn uniformly between min and max for each new particle (equal bounds: a constant).
// In files: a number, [min, max] or {"min": a, "max": b}.
struct FloatRange {
    float min = 0, max = 0;
    constexpr FloatRange() = default;
    constexpr FloatRange(float v) : min(v), max(v) {}
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
    float Pick() const; // platform::Random
};

// A colour blended at random between two colours. In files: one colour, or {"min": c, "max": c}.
struct ColorRange {
    Color min, max;
    constexpr ColorRange() = default;
    constexpr ColorRange(Color c) : min(c), max(c) {}
    constexpr ColorRange(Color a, Color b) : min(a), max(b) {}
    Color Pick() const;
};

// `count` particles at `time` seconds into each cycle of the system, repeated `cycles` times
// (0: every `interval` seconds for the rest of the cycle).
struct ParticleBurst {
    float time = 0;
    int count = 30;
    int cycles = 1;
    float interval = 0.01f;
    static void Reflect(RecordBuilder<ParticleBurst>& b);
};

struct EmissionModule {
    bool enabled = true;        // off: no rate or bursts (Emit still works)
    float rateOverTime = 10;    // particles a second
    PoolVector<ParticleBurst> bursts;
    static void Reflect(RecordBuilder<EmissionModule>& b);
};

// Emitters lie in the object's x-y plane, as the game is drawn.
enum class ParticleShapeType {
    Point,  // from the centre in every direction
    Circle, // from inside a circle of `radius` (its rim with emitFromEdge), outwards
    Cone,   // from a line of 2 x `radius` across the object's up axis, spreading up to `angle` degrees off it
};

struct ShapeModule {
    ParticleShapeType type = ParticleShapeType::Cone;
    float radius = 1;
    float angle = 25;
    bool emitFromEdge = false;
    static void Reflect(RecordBuilder<ShapeModule>& b);
};

// Over-lifetime keys at times 0..1 of a particle's life, joined linearly (sorted by Play).
struct SizeKey {
    float time = 0;
    float size = 1; // multiplies the start size
    static void Reflect(RecordBuilder<SizeKey>& b);
};

struct ColorKey {
    float time = 0;
    Color color; // multiplies the start colour
    static void Reflect(RecordBuilder<ColorKey>& b);
};

enum class SimulationSpace {
    Local, // particles ride along with the emitter
    World, // particles stay where they were emitted when the emitter moves
};

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

} // namespace platform
