/*
 * Turns the particles of the ParticleSystem on the same object into bounds, a draw item and
 * textured quads. FillDrawItem leaves a pointer to this renderer in the item, and AppendQuads
 * builds the geometry when called through it. Both bounds and AppendQuads refill one engine-wide
 * list, so its contents last until the next call of either, on this or another renderer.
 */
#include "platform/particles/ParticleSystemRenderer.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/Sprites.h"

namespace platform {

namespace {
// One list for every particle renderer of the engine: a new effect's renderer grows nothing.
struct ParticleQuadScratch {
    std::vector<ParticleQuad> quads;
};
// Clearing here matters because ParticleSystem::AppendQuads adds to the list without emptying it.
std::vector<ParticleQuad>& Scratch() {
    auto& s = Engine::Current().FindOrAdd<ParticleQuadScratch>().quads;
    s.clear();
    return s;
}
} // namespace

void ParticleSystemRenderer::Reflect(TypeBuilder<ParticleSystemRenderer>&) {}

void ParticleSystemRenderer::Awake() {
    Renderer::Awake();
    // The system names its layer and order; the renderer follows it.
    if (ParticleSystem* ps = System()) {
        sortingLayerName = ps->sortingLayerName;
        sortingOrder = ps->sortingOrder;
    }
}

ParticleSystem* ParticleSystemRenderer::System() const { return gameObject().GetComponent<ParticleSystem>(); }

Bounds ParticleSystemRenderer::bounds() const {
    Bounds b{transform().position(), {}};
    ParticleSystem* ps = System();
    if (!ps) return b;
    std::vector<ParticleQuad>& scratch = Scratch();
    ps->AppendQuads(scratch);
    bool first = true;
    for (const ParticleQuad& q : scratch) {
        Vec3 h{q.size * 0.75f, q.size * 0.75f, 0}; // covers the square at any rotation
        // The first quad replaces the starting box instead of growing it; otherwise the object's
        // own position would stay in the bounds when its particles are far away.
        if (first) b = Bounds::FromMinMax(q.centre - h, q.centre + h);
        else {
            b.Encapsulate(q.centre - h);
            b.Encapsulate(q.centre + h);
        }
        first = false;
    }
    return b;
}

bool ParticleSystemRenderer::FillDrawItem(DrawItem& item) const {
    ParticleSystem* ps = System();
    if (!ps || ps->particleCount() == 0) return false;
    item.kind = DrawKind::Particles;
    item.particles = this;
    item.bounds = bounds();
    return true;
}

void ParticleSystemRenderer::AppendQuads(std::vector<Quad>& out) const {
    ParticleSystem* ps = System();
    if (!ps) return;
    std::vector<ParticleQuad>& scratch = Scratch();
    ps->AppendQuads(scratch);
    const Sprite* sprite = ps->spriteName.empty() ? nullptr : Sprites::Find(ps->spriteName);
    // Same order as the corners below, counter-clockwise from bottom left, with v growing
    // downwards.
    Vec2 uv[4]{{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    if (sprite) {
        // Pixels to texture fractions: a rect at x 64, 32 wide, in a texture 256 wide gives u0 =
        // 0.25 and u1 = 0.375.
        float u0 = sprite->rect.x / sprite->textureSize.x, u1 = (sprite->rect.x + sprite->rect.width) / sprite->textureSize.x;
        float v0 = sprite->rect.y / sprite->textureSize.y, v1 = (sprite->rect.y + sprite->rect.height) / sprite->textureSize.y;
        uv[0] = {u0, v1};
        uv[1] = {u1, v1};
        uv[2] = {u1, v0};
        uv[3] = {u0, v0};
    }
    for (const ParticleQuad& p : scratch) {
        Quad q;
        if (sprite) q.texture = sprite->texture;
        float c = std::cos(p.rotation * kDeg2Rad), s = std::sin(p.rotation * kDeg2Rad), h = p.size * 0.5f;
        const Vec2 local[4]{{-h, -h}, {h, -h}, {h, h}, {-h, h}};
        for (int i = 0; i < 4; ++i) {
            // Counter-clockwise turn about the centre: at 90 degrees the corner (-h, -h) lands on
            // (h, -h).
            q.corners[i] = {p.centre.x + local[i].x * c - local[i].y * s, p.centre.y + local[i].x * s + local[i].y * c,
                            p.centre.z};
            q.uv[i] = uv[i];
        }
        q.color = Tinted(p.color);
        out.push_back(q);
    }
}

} // namespace platform
