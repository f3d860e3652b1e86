#pragma once
// An endless horizontal strip of background tiles: before its first frame it copies the child "1"
// (mirroring every other copy) until the strip spans six background widths with an even count, and
// every physics step it moves each tile that has left on the left, past the bounds' left edge by
// offsetMultiplier widths, to the strip's right end. Something else moves the tiles (the strip's
// parent or the tiles' movers); the strip is meant to move left. The background's width comes from
// the 2D box collider of gameBounds ("GameBgrBounds" when not set).
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Bounds.h"

class ParallaxJQ : public platform::Component {
    NR_COMPONENT(ParallaxJQ, platform::Component)
public:
    static constexpr int kMaxTiles = 30;
    static constexpr float kWidthsSpanned = 6;

    platform::Vec3 speed;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    platform::Bounds rendererBounds;
    platform::Ref<platform::BoxCollider2D> myCollider;
    platform::ObjectRef gameBounds;
    int offsetMultiplier = 3;
    platform::Ref<platform::BoxCollider2D> gameBoundsCollider;
    std::vector<platform::ObjectRef> bgrQueue;

    void Start() override;
    void FixedUpdate() override;

    // x of the line a tile's right edge must pass to be recycled; false without a bounds collider.
    bool LeftLimit(float& out) const;

private:
    void RecomputeBounds();
};
