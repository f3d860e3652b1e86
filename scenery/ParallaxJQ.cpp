/*
 * Builds a row of tiles in Start and keeps it going in FixedUpdate by moving tiles from its left
 * end to its right. bgrQueue holds the tiles in the order they were made, not their order on
 * screen, so the ends come from minX and maxX, measured from the renderers before each use. If
 * Start finds no usable tile or bounds collider, the queue stays empty and FixedUpdate does
 * nothing.
 */
#include "scenery/ParallaxJQ.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Transform.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/Renderer.h"

using platform::Engine;
using platform::GameObject;
using platform::Log;
using platform::Renderer;
using platform::Vec3;

namespace {

const Renderer* RendererOf(const platform::ObjectRef& o) {
    const GameObject* obj = o.Get();
    return obj ? obj->GetComponent<Renderer>() : nullptr;
}

void SetX(GameObject& o, float x) {
    Vec3 p = o.transform().position();
    p.x = x;
    o.transform().SetPosition(p);
}

} // namespace

void ParallaxJQ::Reflect(platform::TypeBuilder<ParallaxJQ>& b) {
    b.Field<&ParallaxJQ::speed>()
        .Field<&ParallaxJQ::gameBounds>()
        .Field<&ParallaxJQ::offsetMultiplier>();
}

bool ParallaxJQ::LeftLimit(float& out) const {
    const platform::BoxCollider2D* c = gameBoundsCollider.Get();
    if (!c) return false;
    const platform::Transform& t = c->gameObject().transform();
    const float w = c->size.x * t.localScale().x;
    // A background 10 wide at x 0 with offsetMultiplier 3 gives -5 - 30 = -35.
    out = t.position().x - w / 2 - w * static_cast<float>(offsetMultiplier);
    return true;
}

void ParallaxJQ::Start() {
    if (!gameBounds) gameBounds = Engine::Current().Find("GameBgrBounds");
    if (GameObject* b = gameBounds.Get()) gameBoundsCollider = b->GetComponent<platform::BoxCollider2D>();
    myCollider = GetComponent<platform::BoxCollider2D>();
    Log::Info("rendererBounds=", rendererBounds);

    platform::Transform* first = transform().Find("1");
    float limit = 0;
    if (!first || !RendererOf(&first->gameObject()) || !LeftLimit(limit)) {
        Log::Warning("ParallaxJQ ", gameObject().name, ": needs a child \"1\" with a renderer and a bounds object with a "
                     "2D box collider; the strip stays as it is");
        return;
    }
    GameObject& tile = first->gameObject();
    bgrQueue.clear();
    bgrQueue.emplace_back(&tile);
    // The first tile is put on the recycling line and the strip grows to the right from it.
    SetX(tile, limit);
    RecomputeBounds();

    const float width = gameBoundsCollider->size.x * gameBoundsCollider->gameObject().transform().localScale().x;
    for (int i = 1;; ++i) {
        const bool wide = maxX - minX >= kWidthsSpanned * width;
        const bool even = bgrQueue.size() % 2 == 0;
        // It stops at an even count only, so plain and mirrored tiles still alternate where the
        // last meets the first again. The queue holds i tiles at this point, so the cap takes
        // effect at 30.
        if ((i > kMaxTiles - 1 || wide) && even) break;
        GameObject* previous = bgrQueue.back().Get();
        const Renderer* pr = RendererOf(bgrQueue.back());
        GameObject* copy = Engine::Current().Instantiate(tile, tile.transform().position(), platform::Quat{},
                                                         tile.transform().parent());
        if (!copy || !pr) break;
        Vec3 scale = previous->transform().localScale();
        // Negating the previous tile's x scale makes plain and mirrored tiles alternate, so
        // neighbours meet at the same side of the picture.
        scale.x = -scale.x;
        copy->transform().SetLocalScale(scale);
        const platform::Bounds pb = pr->bounds();
        // Half a tile past the previous right edge makes the two touch: an edge at 5 and a width
        // of 10 give x 10.
        SetX(*copy, pb.max().x + pb.size().x / 2);
        bgrQueue.emplace_back(copy);
        RecomputeBounds();
    }
}

void ParallaxJQ::RecomputeBounds() {
    // These starting values assume tiles lie below x 9999 and above x -99999.
    minX = 9999;
    maxX = -99999;
    for (const platform::ObjectRef& o : bgrQueue) {
        const Renderer* r = RendererOf(o);
        if (!r) continue;
        const platform::Bounds b = r->bounds();
        minX = std::min(minX, b.min().x);
        maxX = std::max(maxX, b.max().x);
    }
}

void ParallaxJQ::FixedUpdate() {
    if (bgrQueue.empty()) return;
    RecomputeBounds();
    float limit = 0;
    if (!LeftLimit(limit)) return;
    for (const platform::ObjectRef& o : bgrQueue) {
        GameObject* tile = o.Get();
        const Renderer* r = RendererOf(o);
        if (!tile || !r) continue;
        const platform::Bounds b = r->bounds();
        // The tile's left edge lands on maxX as measured at the start of this step.
        if (b.max().x < limit) SetX(*tile, maxX + b.size().x / 2);
    }
}
