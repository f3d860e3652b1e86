#pragma once
// Runs every tween of the current Engine once a frame, in AfterUpdate (after Update, sequences and
// delayed calls), on game time or, per tween, real time. A tween made during a frame first advances
// in the next one, so a zero-length tween completes in the frame after its call.
//
// Lifetime: a service of its Engine, added where the engine is built (AddEngineServices), destroyed
// with it: no tween outlives the world whose objects it moves.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Engine.h"
#include "platform/tween/TweenOptions.h"

namespace platform {

class TweenSystem : public EngineSystem {
public:
    // What a tween call asks for; the system takes its start values later.
    struct Request {
        TweenKind kind = TweenKind::Move;
        bool relative = false; // by instead of to
        Vec3 param;            // target, delta, factor or amount
        Vec3 from, to;         // value tweens (a float uses x)
        bool isFloat = false;
        Color colorTo;
        std::function<void(float)> onFloat;
        std::function<void(Vec3)> onVector;
        std::function<Color()> getColor;
        std::function<void(Color)> setColor;
    };

    static TweenSystem& Current(); // the current engine's; asserts that it has one

    TweenSystem() = default;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    TweenId Add(GameObject& obj, Request&& req, const TweenOptions& o);
    void Stop(SlotId obj, const TweenKind* kind);
    void Stop(TweenId id);
    void StopAll();
    bool IsRunning(SlotId obj, const TweenKind* kind) const;
    bool IsRunning(TweenId id) const;
    // Live tweens (tests).
    size_t Count() const;

    void AfterUpdate() override;

private:
    struct Entry {
        TweenId id;
        ObjectRef target;
        Request req;
        TweenOptions opt;
        Vec3 start, end;
        Color colorStart;
        double elapsed = 0;
        int64_t createdFrame = 0;
        bool started = false;
        bool reverse = false; // ping-pong: on the way back
        bool dead = false;
    };

    void Advance(size_t index);
    void Begin(Entry& e, GameObject& obj);
    // Sets the value at progress t; returns what a value tween hands its update method.
    MessageArg Apply(Entry& e, GameObject& obj, float t, bool finished);

    std::vector<Entry> entries;
    uint64_t nextSerial = 1;
};

} // namespace platform
