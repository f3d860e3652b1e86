#pragma once
// Easing curves by enum or by name: Evaluate maps progress t in [0, 1] to an eased fraction that is
// 0 at t = 0 and 1 at t = 1 (back, elastic and spring overshoot in between). Plain values, no state.
#include <string_view>

namespace platform {

enum class Ease {
    Linear,
    Spring,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBounce, OutBounce, InOutBounce,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
};

// An easing chosen by enum or by its name ("easeOutBack", "linear", "spring", ...). An unknown name is
// logged and falls back to the default, so a typo in data never stops a tween.
class Easing {
public:
    // The curve of calls that name none (the usual choice of tweening libraries).
    static constexpr Ease kDefault = Ease::OutExpo;

    constexpr Easing() = default;
    constexpr Easing(Ease e) : ease(e) {}
    Easing(std::string_view name);
    Easing(const char* name) : Easing(std::string_view(name ? name : "")) {}

    Ease value() const { return ease; }
    float operator()(float t) const { return Evaluate(ease, t); }

    static float Evaluate(Ease e, float t);
    // The curve of a name, matched without regard to case; false when there is none by that name.
    static bool FromName(std::string_view name, Ease& out);
    static std::string_view Name(Ease e);

private:
    Ease ease = kDefault;
};

} // namespace platform
