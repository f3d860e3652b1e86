#pragma once
// An animation clip as read from an asset file: tracks that set values on the animated object or on a
// child found by path, keyed in seconds, with a length and a wrap mode. Immutable once loaded; shared by
// every player (std::shared_ptr<const AnimationClip>).
//
// File (assets/anim/<name>.json):
// {"name": "BarProgress", "length": 1.0, "wrapMode": "once" | "loop" | "pingpong" | "clampForever",
//  "tracks": [{"path": "Bar", "property": "scale.x", "keys": [[0, 1], [1, 0]]},
//             {"property": "color", "keys": [[0, [0, 1, 0, 1]], {"time": 1, "value": "#ff0000"}]},
//             {"property": "active", "keys": [[0, true], [0.5, false]]},
//             {"property": "sprite", "keys": [[0, "ship_a"], [0.1, "ship_b"]]}]}
// Properties: position, scale (local, or one axis: position.x ...), rotation (local z angle, degrees),
// color (or color.r/g/b/a, alpha = color.a) of a SpriteRenderer, text component or UIImage, active and
// sprite (of a SpriteRenderer or UIImage). Numbers interpolate linearly; active and sprite step.
// The length defaults to the last key's time.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace platform {

class GameObject;

enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };
enum class TrackProperty { Position, Scale, Rotation, Color, Active, Sprite };

struct Keyframe {
    float time = 0;
    float value[4] = {0, 0, 0, 0}; // the track's components in order (x y z or r g b a)
    std::string sprite;            // sprite tracks
};

struct AnimationTrack {
    std::string path; // child path from the animated object; empty for the object itself
    TrackProperty property = TrackProperty::Position;
    uint8_t mask = 0;  // which of x y z (r g b a) it sets: bit 0 is x (r)
    std::vector<Keyframe> keys; // sorted by time

    bool Steps() const { return property == TrackProperty::Active || property == TrackProperty::Sprite; }
    // The key values at t (clamped to the first and last key); for sprites the key in effect.
    const Keyframe* Evaluate(float t, float out[4]) const;
};

class AnimationClip {
public:
    std::string name;
    float length = 0;
    WrapMode wrapMode = WrapMode::Default;
    std::vector<AnimationTrack> tracks;

    // Time inside the clip for a time since it started, by wrap mode (Default and Once clamp).
    static float WrapTime(WrapMode mode, float time, float length);
    float WrapTime(float time) const { return WrapTime(wrapMode, time, length); }
    // Applies every track at clip time t (not wrapped here) to root and its children. A missing child or
    // component is skipped; `warned` (one flag a track, may be null) keeps the log to one line each.
    void Apply(GameObject& root, float t, std::vector<bool>* warned = nullptr) const;

    // Null with a logged reason when the text is not a clip; bad tracks and keys are logged and skipped.
    static std::shared_ptr<AnimationClip> Parse(std::string_view jsonText, std::string name, std::string_view fileName);
};

} // namespace platform
