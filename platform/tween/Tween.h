#pragma once
// The tween calls of game code: each starts a tween on a scene object, run by the current engine's
// TweenSystem after Update, and returns its id. Start values are taken when the delay ends, so a tween
// may be set up before the object reaches its start; a newer tween of the same kind on the object then
// replaces a running one. The last update sets the exact end value, then completion is called. Tweens
// of destroyed objects are dropped, those of inactive objects wait. Main thread only.
#include <functional>

#include "platform/GameObject.h"
#include "platform/tween/TweenOptions.h"

namespace platform {

class Tween {
public:
    // Position to `target` / by `delta` (world, or local with o.local; only o.axes change).
    static TweenId MoveTo(GameObject& obj, Vec3 target, const TweenOptions& o = {});
    static TweenId MoveBy(GameObject& obj, Vec3 delta, const TweenOptions& o = {});
    // Local scale to `target` / multiplied by `factor` per axis (only o.axes change).
    static TweenId ScaleTo(GameObject& obj, Vec3 target, const TweenOptions& o = {});
    static TweenId ScaleBy(GameObject& obj, Vec3 factor, const TweenOptions& o = {});
    // Rotation to Euler degrees (world, or local with o.local), each angle the short way round.
    static TweenId RotateTo(GameObject& obj, Vec3 eulerDegrees, const TweenOptions& o = {});
    // A number from `from` to `to`: each update calls onValue and sends o.onUpdate with the value.
    // Value tweens replace each other only when they name the same update method.
    static TweenId ValueTo(GameObject& obj, float from, float to, const TweenOptions& o,
                           std::function<void(float)> onValue = {});
    static TweenId ValueTo(GameObject& obj, Vec3 from, Vec3 to, const TweenOptions& o,
                           std::function<void(Vec3)> onValue = {});
    // A colour from what `get` reads when the delay ends to `to`, written through `set` each update
    // (a renderer's colour, a material's, a text's). o.onUpdate is sent without an argument.
    static TweenId ColorTo(GameObject& obj, Color to, std::function<Color()> get, std::function<void(Color)> set,
                           const TweenOptions& o = {});
    // A springy kick of `amount` that dies away and ends where it started; the easing is its own.
    static TweenId PunchScale(GameObject& obj, Vec3 amount, const TweenOptions& o = {});
    static TweenId PunchPosition(GameObject& obj, Vec3 amount, const TweenOptions& o = {});
    // Random offsets up to `amount` per axis, shrinking to none by the end (platform::Random).
    static TweenId ShakePosition(GameObject& obj, Vec3 amount, const TweenOptions& o = {});

    // Stopped tweens stay where they are and make no further calls.
    static void Stop(const GameObject& obj);
    static void Stop(const GameObject& obj, TweenKind kind);
    static void Stop(TweenId id);
    static void StopAll();
    // A tween counts as running from its call (delay included) until it completes or is stopped.
    static bool IsRunning(const GameObject& obj);
    static bool IsRunning(const GameObject& obj, TweenKind kind);
    static bool IsRunning(TweenId id);
};

} // namespace platform
