/*
 * Turns easing names into enum values and back through one table, and computes each curve from its
 * formula. An Easing built from a name settles on its curve once, in the constructor; Evaluate
 * then works on the enum alone. The helpers give the in, out and in-out forms of the power curves
 * and the bounce that the other bounce forms mirror.
 */
#include "platform/tween/Easing.h"

#include <cctype>
#include <cmath>

#include "platform/Log.h"
#include "platform/Math.h"

namespace platform {
namespace {

struct Named {
    std::string_view name;
    Ease ease;
};

// Read in both directions, by FromName and Name. A new Ease needs a row here and a case in
// Evaluate; without them its name is given as linear and its curve is a straight line.
constexpr Named kNames[] = {
    {"linear", Ease::Linear},           {"spring", Ease::Spring},
    {"easeInQuad", Ease::InQuad},       {"easeOutQuad", Ease::OutQuad},       {"easeInOutQuad", Ease::InOutQuad},
    {"easeInCubic", Ease::InCubic},     {"easeOutCubic", Ease::OutCubic},     {"easeInOutCubic", Ease::InOutCubic},
    {"easeInQuart", Ease::InQuart},     {"easeOutQuart", Ease::OutQuart},     {"easeInOutQuart", Ease::InOutQuart},
    {"easeInQuint", Ease::InQuint},     {"easeOutQuint", Ease::OutQuint},     {"easeInOutQuint", Ease::InOutQuint},
    {"easeInSine", Ease::InSine},       {"easeOutSine", Ease::OutSine},       {"easeInOutSine", Ease::InOutSine},
    {"easeInExpo", Ease::InExpo},       {"easeOutExpo", Ease::OutExpo},       {"easeInOutExpo", Ease::InOutExpo},
    {"easeInCirc", Ease::InCirc},       {"easeOutCirc", Ease::OutCirc},       {"easeInOutCirc", Ease::InOutCirc},
    {"easeInBounce", Ease::InBounce},   {"easeOutBounce", Ease::OutBounce},   {"easeInOutBounce", Ease::InOutBounce},
    {"easeInBack", Ease::InBack},       {"easeOutBack", Ease::OutBack},       {"easeInOutBack", Ease::InOutBack},
    {"easeInElastic", Ease::InElastic}, {"easeOutElastic", Ease::OutElastic}, {"easeInOutElastic", Ease::InOutElastic},
};

bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Power curves share one shape: t^p in, its mirror out, and the two halves joined for in-out.
float PowIn(float t, float p) { return std::pow(t, p); }
float PowOut(float t, float p) { return 1 - std::pow(1 - t, p); }
// The first half is PowIn(2t) / 2 with the 2 drawn out of the power. For p = 2, t = 0.25 gives 2 *
// 0.0625 = 0.125, and both halves give 0.5 at t = 0.5, so there is no jump.
float PowInOut(float t, float p) {
    return t < 0.5f ? std::pow(2.0f, p - 1) * std::pow(t, p) : 1 - std::pow(2 - 2 * t, p) / 2;
}

// Four parabolas of the same steepness. Each shift of t puts the arc's lowest point at zero, and
// the added constant is its height there. The arcs meet at 1: at t = 1/d the first gives 7.5625 /
// 2.75² = 1, and the second gives 0.25 + 0.75 = 1. Changing n or d alone breaks these joins.
float BounceOut(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

constexpr float kBack = 1.70158f;          // about a tenth of overshoot
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElastic = 2 * kPi / 3;    // three wobbles over the curve
constexpr float kElasticInOut = 2 * kPi / 4.5f;

} // namespace

Easing::Easing(std::string_view name) {
    if (!FromName(name, ease)) {
        Log::Warning("Tween: unknown easing \"", name, "\", using \"", Name(kDefault), "\"");
        ease = kDefault;
    }
}

// Leaves out untouched when nothing matches, so the caller must check the result or set a value
// itself, as the constructor does.
bool Easing::FromName(std::string_view name, Ease& out) {
    for (const auto& n : kNames)
        if (SameNoCase(n.name, name)) {
            out = n.ease;
            return true;
        }
    return false;
}

// The view points at a string literal, so it stays valid for the whole program.
std::string_view Easing::Name(Ease e) {
    for (const auto& n : kNames)
        if (n.ease == e) return n.name;
    return "linear";
}

float Easing::Evaluate(Ease e, float t) {
    if (!(t > 0)) return 0; // also NaN
    // Makes the end exact: OutExpo's formula gives only 1 - 2^-10, about 0.999, at t = 1. Together
    // with the check above it also keeps t inside (0, 1), so the square roots of the circle curves
    // never see a negative number.
    if (t >= 1) return 1;
    switch (e) {
    case Ease::Linear: return t;
    // The cosine is 1 at the start and 0 at t = 1, so the curve runs from 0 to 1 by itself. It
    // first passes 1 at t = 1/9 and reaches about 1.26 at t = 2/9.
    case Ease::Spring: return 1 - std::cos(4.5f * kPi * t) * std::exp(-6 * t);
    case Ease::InQuad: return PowIn(t, 2);
    case Ease::OutQuad: return PowOut(t, 2);
    case Ease::InOutQuad: return PowInOut(t, 2);
    case Ease::InCubic: return PowIn(t, 3);
    case Ease::OutCubic: return PowOut(t, 3);
    case Ease::InOutCubic: return PowInOut(t, 3);
    case Ease::InQuart: return PowIn(t, 4);
    case Ease::OutQuart: return PowOut(t, 4);
    case Ease::InOutQuart: return PowInOut(t, 4);
    case Ease::InQuint: return PowIn(t, 5);
    case Ease::OutQuint: return PowOut(t, 5);
    case Ease::InOutQuint: return PowInOut(t, 5);
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return (1 - std::cos(kPi * t)) / 2;
    case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, 10 - 20 * t)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
        return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
    case Ease::InBounce: return 1 - BounceOut(1 - t);
    case Ease::OutBounce: return BounceOut(t);
    // Each half runs a whole bounce at double speed and half height. At t = 0.25, BounceOut(0.5)
    // is 0.765625, so the result is about 0.117.
    case Ease::InOutBounce: return t < 0.5f ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2;
    // Goes below 0 before rising: t = 0.5 gives about -0.088. OutBack mirrors it, with about 1.088
    // there.
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
        float u = t - 1;
        return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
        float u = 2 * t;
        if (u < 1) return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
        // Moves the second half to u from -1 to 0, so it ends level at 1; both halves give 0.5 in
        // the middle.
        u -= 2;
        return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
    }
    // The offset 10.75 puts the sine at -1 when t = 1, so the curve lands on 1. The offsets below
    // do the same for the start of OutElastic and the middle of InOutElastic.
    case Ease::InElastic: return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * kElastic);
    case Ease::OutElastic: return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * kElastic) + 1;
    case Ease::InOutElastic:
        return t < 0.5f ? -std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticInOut) / 2
                        : std::pow(2.0f, 10 - 20 * t) * std::sin((20 * t - 11.125f) * kElasticInOut) / 2 + 1;
    }
    // Reached only by an enum value that has no case above.
    return t;
}

} // namespace platform
