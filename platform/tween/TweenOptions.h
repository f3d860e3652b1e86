#pragma once
// How a tween runs: its length and delay in seconds (game time, or real time with ignoreTimeScale),
// its easing, looping, the axes and space it drives, and the callbacks it makes. A plain value; the
// tween keeps its own copy. Designated initialisers read well: {.time = 0.5f, .ease = "easeOutBack"}.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Handle.h"
#include "platform/tween/Easing.h"

namespace platform {

enum class LoopType { None, Loop, PingPong };

// Bits of TweenOptions::axes.
struct Axes {
    static constexpr uint8_t X = 1, Y = 2, Z = 4, XY = X | Y, All = X | Y | Z;
};

struct TweenOptions {
    float time = 1;                // seconds from start to end value (one cycle of a loop)
    float delay = 0;               // seconds before the start values are taken
    Easing ease;                   // Easing::kDefault unless named
    LoopType loop = LoopType::None;
    bool ignoreTimeScale = false;  // run on real time: goes on while the game is paused
    bool local = false;            // move, rotate, punch and shake position: local values instead of world ones
    uint8_t axes = Axes::All;      // move, scale, punch and shake: the axes driven; the others are left alone
    std::string onUpdate;          // method sent after every update; value tweens pass the value
    std::string onComplete;        // method sent once the end value is set (loops: at each cycle's end)
    ObjectRef callbackTarget;      // receiver of both messages; none: the tweened object
    std::function<void()> onCompleteFn; // called right after onComplete
};

// Names one tween; stays valid (and reads as not running) after the tween ends.
struct TweenId {
    uint64_t serial = 0;
    constexpr bool operator==(const TweenId&) const = default;
    constexpr bool IsNull() const { return serial == 0; }
};

// Tweens of one kind on one object replace each other when the newer one starts.
enum class TweenKind { Move, Scale, Rotate, Value, Color, PunchScale, PunchPosition, ShakePosition };

} // namespace platform
