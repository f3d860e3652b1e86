#pragma once
// A value inside a range (progress bars): value() always lies in [minValue, maxValue] (the two taken in
// either order). When fillImage is set, its fillAmount follows the value's place in the range.
#include "platform/Component.h"
#include "platform/render/UIImage.h"

namespace platform {

class UISlider : public Component {
    NR_COMPONENT(UISlider, Component)
public:
    Ref<UIImage> fillImage;
    bool wholeNumbers = false;

    void Awake() override;

    float minValue() const { return lo; }
    float maxValue() const { return hi; }
    void SetRange(float minValue, float maxValue);
    float value() const { return val; }
    // Clamped to the range (rounded first with wholeNumbers); NaN becomes minValue.
    void SetValue(float v);
    // 0 at minValue, 1 at maxValue; 0 for an empty range.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

private:
    float lo = 0, hi = 1, val = 0;
};

} // namespace platform
