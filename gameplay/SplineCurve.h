#pragma once
// One piece of a uniform Catmull-Rom curve: from p2 (t = 0) to p3 (t = 1), shaped by p1 and p4.
#include "platform/Math.h"

class SplineCurve {
public:
    void ApplyPoints(platform::Vec2 p1, platform::Vec2 p2, platform::Vec2 p3, platform::Vec2 p4) {
        a = p1;
        b = p2;
        c = p3;
        d = p4;
    }
    platform::Vec2 GetPoint(float t) const {
        const float t2 = t * t, t3 = t2 * t;
        return ((-a + b * 3 - c * 3 + d) * t3 + (a * 2 - b * 5 + c * 4 - d) * t2 + (-a + c) * t + b * 2) * 0.5f;
    }

private:
    platform::Vec2 a, b, c, d;
};
