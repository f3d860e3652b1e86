/*
 * Holds a number in a range and mirrors its place there to an image's fill. Range, value and
 * normalized changes all end in SetValue, which clamps and then updates the image.
 */
#include "platform/render/UISlider.h"

#include "platform/Fields.h"

namespace platform {

void UISlider::Reflect(TypeBuilder<UISlider>& b) {
    b.Field<&UISlider::lo>("minValue")
        .Field<&UISlider::hi>("maxValue")
        .Field<&UISlider::val>("value")
        .Field<&UISlider::wholeNumbers>()
        .Field<&UISlider::fillImage>();
}

void UISlider::Awake() { SetValue(val); } // values from a file were not clamped

void UISlider::SetRange(float minValue, float maxValue) {
    lo = std::isnan(minValue) ? 0 : minValue;
    hi = std::isnan(maxValue) ? lo : maxValue;
    SetValue(val);
}

void UISlider::SetValue(float v) {
    // std::clamp needs ordered limits, and lo may exceed hi.
    const float a = std::min(lo, hi), b = std::max(lo, hi);
    if (std::isnan(v)) v = lo;
    if (wholeNumbers) v = std::round(v);
    val = std::clamp(v, a, b);
    if (UIImage* img = fillImage.Get()) img->fillAmount = normalizedValue();
}

// Works for a reversed range: 7.5 between 10 and 0 gives 0.25. Equal ends would divide by zero.
float UISlider::normalizedValue() const { return hi == lo ? 0.0f : Clamp01((val - lo) / (hi - lo)); }

void UISlider::SetNormalizedValue(float t) { SetValue(Lerp(lo, hi, std::isnan(t) ? 0 : Clamp01(t))); }

} // namespace platform
