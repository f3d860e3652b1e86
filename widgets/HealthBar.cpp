/*
 * Keeps a value and its full value and derives a percentage text and a tinted, scaled bar from
 * them. SetValue is the entry: it rewrites the text when the value changed, then always calls
 * UpdateBar. Awake and Start find the sprite and the text that these steps use.
 */
#include "widgets/HealthBar.h"

#include <cmath>
#include <limits>

#include "platform/Fields.h"
#include "platform/GameObject.h"

using namespace platform;

void HealthBar::Reflect(TypeBuilder<HealthBar>& b) {
    b.Field<&HealthBar::defaultValue>()
        .Field<&HealthBar::value>()
        .Field<&HealthBar::startColor>()
        .Field<&HealthBar::midColor>()
        .Field<&HealthBar::endColor>();
}

void HealthBar::Awake() {
    Transform* child = transform().Find("Bar");
    bar = child ? child->gameObject().GetComponent<SpriteRenderer>() : nullptr;
    // Kept because UpdateBar overwrites the child's scale; each width is computed from this first
    // one.
    scalingFactor = bar ? child->localScale() : Vec3{1, 1, 1};
}

void HealthBar::Start() { textETM = GetComponentInChildren<StyledText>(); }

void HealthBar::SetValue(int v) {
    // The initial kNoValue makes a first value of 0 count as a change, so its text gets written.
    if (static_cast<float>(v) != value) {
        value = static_cast<float>(v);
        if (StyledText* text = textETM.Get()) text->SetText(std::to_string(GetPercentValue()) + "%");
    }
    UpdateBar();
}

// Redraws nothing; the bar follows at the next UpdateBar.
void HealthBar::SetDefaultValue(int v) { defaultValue = static_cast<float>(v); }

int HealthBar::GetPercentValue() const {
    // nearbyint rounds a half to the even neighbour.
    double percent = std::nearbyint(static_cast<double>(value) / defaultValue * 100.0);
    // A full value of 0 gives infinity or NaN. Otherwise 1 of 8 is 12.5 and becomes 12, 3 of 8 is
    // 37.5 and becomes 38.
    if (!std::isfinite(percent)) return 0;
    constexpr double kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    // Clamped first, since casting a double outside the int range is undefined.
    return static_cast<int>(std::fmax(kMin, std::fmin(kMax, percent)));
}

void HealthBar::UpdateBar() {
    if (value < 0) value = 0;
    SpriteRenderer* sprite = bar.Get();
    if (!(defaultValue > 0) || !sprite) return;
    // With a full value of 100, h is 50: 75 blends halfway from yellow to green, 25 halfway from
    // yellow to red.
    const float h = defaultValue / 2;
    // Above the full value the blend would run past green: held at the end colours.
    Color c = value > h ? Color::Lerp(midColor, startColor, Clamp01((value - h) / h))
                        : Color::Lerp(midColor, endColor, Clamp01((h - value) / h));
    sprite->material()->SetColor("_Color", c);
    sprite->transform().SetLocalScale({scalingFactor.x * value / defaultValue, 1, 1});
}
