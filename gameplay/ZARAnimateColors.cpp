/*
 * Colours reach the text and sprite in two ways: SetColor writes the current one exactly, at
 * start, on restore and while paused, and Update otherwise blends towards it. Both take the colour
 * from Target, which also repairs colorIndex.
 */
#include "gameplay/ZARAnimateColors.h"

#include <algorithm>

#include "platform/Fields.h"
#include "platform/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"

using namespace platform;

namespace ZAR {

void ZARAnimateColors::Reflect(TypeBuilder<ZARAnimateColors>& b) {
    b.Field<&ZARAnimateColors::colorList>()
        .Field<&ZARAnimateColors::colorIndex>()
        .Field<&ZARAnimateColors::changeTime>()
        .Field<&ZARAnimateColors::changeTimeCount>()
        .Field<&ZARAnimateColors::changeSpeed>()
        .Field<&ZARAnimateColors::isPaused>()
        .Field<&ZARAnimateColors::isLooping>();
    b.Message<&ZARAnimateColors::SetColor>("SetColor");
}

const Color* ZARAnimateColors::Target() {
    if (colorList.empty()) return nullptr;
    const int n = static_cast<int>(colorList.size());
    // The wrapped index is stored, so RunValue reports it from then on. In a list of 4, -1 becomes
    // 3 and 9 becomes 1.
    if (colorIndex < 0 || colorIndex >= n) colorIndex = ((colorIndex % n) + n) % n;
    return &colorList[static_cast<size_t>(colorIndex)];
}

void ZARAnimateColors::Start() { SetColor(); }

void ZARAnimateColors::SetColor() {
    const Color* c = Target();
    if (!c) return;
    if (auto* text = GetComponent<TextRenderer>()) text->color = *c;
    if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->color = *c;
}

void ZARAnimateColors::RestoreRun(int32_t value) {
    colorIndex = value;
    SetColor();
}

void ZARAnimateColors::Update() {
    if (colorList.empty()) return;
    if (isPaused) {
        SetColor();
        return;
    }
    const float d = Time::deltaTime();
    if (changeTime > 0) {
        // One step a frame: at time scale 0 the count simply stands still.
        if (changeTimeCount < changeTime) {
            changeTimeCount += d;
        } else {
            changeTimeCount = 0;
            const int last = static_cast<int>(colorList.size()) - 1;
            // Without looping the last colour stays, though the count goes on restarting.
            if (colorIndex < last)
                ++colorIndex;
            else if (isLooping)
                colorIndex = 0;
        }
    }
    const Color* target = Target();
    // Each frame closes a share of the gap that is left: changeSpeed 2 at 0.05 seconds gives 0.1,
    // a tenth. The clamp stops a long frame from overshooting the colour.
    const float t = std::clamp(changeSpeed * d, 0.0f, 1.0f);
    if (auto* text = GetComponent<TextRenderer>()) text->color = Color::Lerp(text->color, *target, t);
    if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->color = Color::Lerp(sprite->color, *target, t);
}

} // namespace ZAR
