#pragma once
// A CPU particle system on a scene object: emits by rate and bursts over cycles of `duration` seconds,
// moves its particles on game time in Update (nothing moves at time scale 0), and lists them as
// world-space quads for the renderer (sorting layer `sortingLayerName`, picture `spriteName`).
// The pool is sized by maxParticles on first use; after that a frame allocates nothing. Random draws
// come from platform::Random, so a seeded run repeats. Deactivating the object clears its particles;
// activating it plays again when playOnAwake is set.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/PoolAllocator.h"
#include "platform/particles/ParticleModules.h"
#include "platform/particles/ParticleQuad.h"

namespace platform {

class ParticleSystem : public Component {
    NR_COMPONENT(ParticleSystem, Component)
public:
    struct Particle {
        Vec3 position;   // in the simulation space
        Vec3 velocity;   // units a second, same space
        float age = 0, lifetime = 1;
        float startSize = 1, size = 1;
        float rotation = 0, rotationSpeed = 0; // degrees, degrees a second
        Color startColor, color;
    };

    // --- designer fields ---
    float duration = 5;              // seconds of one emission cycle
    bool looping = true;             // cycles repeat; otherwise emission ends after one
    FloatRange startLifetime{5};
    FloatRange startSpeed{5};
    FloatRange startSize{1};
    FloatRange startRotation{0};
    FloatRange rotationSpeed{0};
    ColorRange startColor;
    float gravityModifier = 0;       // times (0, -9.81) world units a second squared
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
    bool playOnAwake = true;
    EmissionModule emission;
    ShapeModule shape;
    PoolVector<SizeKey> sizeOverLifetime;   // empty: the start size throughout
    PoolVector<ColorKey> colorOverLifetime; // empty: the start colour throughout
    std::string sortingLayerName = "ParticleLayer";
    int sortingOrder = 0;
    std::string spriteName;          // empty: a plain square

    static constexpr float kGravity = -9.81f;

    // Starts emitting (from the start of a cycle unless already emitting); with children, every
    // particle system below this object too.
    void Play(bool withChildren = true);
    // Ends emission; live particles run out their lives (or vanish with StopEmittingAndClear).
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Removes every live particle; emission goes on if it was on.
    void Clear(bool withChildren = true);
    // Emits count particles now, playing or not, up to maxParticles.
    void Emit(int count);

    // Playing from Play until stopped and its last particle has gone.
    bool isPlaying() const { return playing; }
    bool isEmitting() const { return emitting; }
    int particleCount() const { return static_cast<int>(live.size()); }
    float time() const { return cycleTime; } // seconds into the current cycle
    const PoolVector<Particle>& particles() const { return live; }

    // Appends one quad a live particle (world space); never clears `out`. Nothing while inactive or disabled.
    void AppendQuads(std::vector<ParticleQuad>& out) const;

    // Advances by dt seconds (Update passes the frame's game time).
    void Simulate(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Collect(bool withChildren, std::vector<ParticleSystem*>& out);
    // Collect into a list kept for these calls (cleared each time).
    std::vector<ParticleSystem*>& Collected(bool withChildren);
    void Restart();
    void SortKeys();
    void EmitNow(int count, const Quat& rotation, Vec3 origin);
    void Reserve();
    float SizeAt(float life) const;
    Color ColorAt(float life) const;

    PoolVector<Particle> live;
    PoolVector<int> burstFired; // cycles fired of each burst in this cycle
    double emitCarry = 0;        // fractions of a particle owed by the rate
    float cycleTime = 0;
    bool playing = false;
    bool emitting = false;
};

} // namespace platform
