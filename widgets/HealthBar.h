#pragma once
// A coloured value bar: the child "Bar" is scaled along x to value / defaultValue and tinted from
// green (full) through yellow (half) to red (empty); a styled text among the children, if any, shows
// the percentage. Without a bar, or with a full value of 0 or less, only the text changes.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/StyledText.h"

class HealthBar : public platform::Component {
    NR_COMPONENT(HealthBar, platform::Component)
public:
    static constexpr float kNoValue = -999989888.0f;

    float defaultValue = 100;
    float value = kNoValue;
    platform::Ref<platform::SpriteRenderer> bar;
    platform::Vec3 scalingFactor{1, 1, 1};
    platform::Color startColor{0, 1, 0, 1};
    platform::Color midColor{1, 1, 0, 1};
    platform::Color endColor{1, 0, 0, 1};
    platform::Ref<platform::StyledText> textETM;

    void Start() override;
    void Awake() override;
    virtual void SetValue(int v);
    virtual void SetDefaultValue(int v);
    virtual void UpdateBar();
    float GetDefaultValue() const { return defaultValue; }
    // Rounded to the nearest whole number, a half to the even one; 0 when there is no full value.
    int GetPercentValue() const;
};
