#include "platform/sdl/RepeatQuads.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr float kEps = 1e-4f;

Vec3 Corner(const Quad& q, float s, float t) {
    return q.corners[0] * ((1 - s) * (1 - t)) + q.corners[1] * (s * (1 - t)) + q.corners[2] * (s * t) +
           q.corners[3] * ((1 - s) * t);
}

// The parameter (0..1 along the edge) at which coordinate value c is reached; whole edge when flat.
float ParamOf(float c, float start, float delta) { return std::fabs(delta) < 1e-9f ? 0 : (c - start) / delta; }

} // namespace

void SplitRepeatingQuad(const Quad& q, std::vector<Quad>& out, int maxPieces) {
    const Vec2 uv0 = q.uv[0];
    const Vec2 ds = q.uv[1] - uv0; // along the bottom edge
    const Vec2 dt = q.uv[3] - uv0; // along the left edge
    float umin = std::min({q.uv[0].x, q.uv[1].x, q.uv[2].x, q.uv[3].x});
    float umax = std::max({q.uv[0].x, q.uv[1].x, q.uv[2].x, q.uv[3].x});
    float vmin = std::min({q.uv[0].y, q.uv[1].y, q.uv[2].y, q.uv[3].y});
    float vmax = std::max({q.uv[0].y, q.uv[1].y, q.uv[2].y, q.uv[3].y});
    bool inside = umin >= -kEps && umax <= 1 + kEps && vmin >= -kEps && vmax <= 1 + kEps;
    bool uAlongS = std::fabs(ds.y) < kEps && std::fabs(dt.x) < kEps;
    bool uAlongT = std::fabs(ds.x) < kEps && std::fabs(dt.y) < kEps;
    Vec2 far = uv0 + ds + dt;
    bool affine = std::fabs(far.x - q.uv[2].x) < kEps && std::fabs(far.y - q.uv[2].y) < kEps;
    // Cell numbers past this are no tiling anyone sees, and would not fit an int.
    constexpr float kMaxCell = 1e9f;
    const bool countable = umin > -kMaxCell && umax < kMaxCell && vmin > -kMaxCell && vmax < kMaxCell;
    if (q.texture.empty() || inside || !affine || !(uAlongS || uAlongT) || !countable) {
        out.push_back(q);
        return;
    }
    // Whole-texture cells the uv rectangle covers; an edge exactly on a line does not open a new cell.
    int i0 = static_cast<int>(std::floor(umin + kEps)), i1 = static_cast<int>(std::ceil(umax - kEps));
    int j0 = static_cast<int>(std::floor(vmin + kEps)), j1 = static_cast<int>(std::ceil(vmax - kEps));
    if (i1 <= i0) i1 = i0 + 1;
    if (j1 <= j0) j1 = j0 + 1;
    if (static_cast<int64_t>(i1 - i0) * (j1 - j0) > maxPieces) {
        out.push_back(q);
        return;
    }
    const float du = uAlongS ? ds.x : dt.x; // u change over its edge
    const float dv = uAlongS ? dt.y : ds.y;
    for (int j = j0; j < j1; ++j) {
        float va = std::max(vmin, static_cast<float>(j)), vb = std::min(vmax, static_cast<float>(j + 1));
        float pa = ParamOf(va, uv0.y, dv), pb = ParamOf(vb, uv0.y, dv);
        if (std::fabs(dv) < 1e-9f) pa = 0, pb = 1;
        for (int i = i0; i < i1; ++i) {
            float ua = std::max(umin, static_cast<float>(i)), ub = std::min(umax, static_cast<float>(i + 1));
            float qa = ParamOf(ua, uv0.x, du), qb = ParamOf(ub, uv0.x, du);
            if (std::fabs(du) < 1e-9f) qa = 0, qb = 1;
            // (s, t) ranges of this cell.
            float s0, s1, t0, t1;
            if (uAlongS) s0 = std::min(qa, qb), s1 = std::max(qa, qb), t0 = std::min(pa, pb), t1 = std::max(pa, pb);
            else s0 = std::min(pa, pb), s1 = std::max(pa, pb), t0 = std::min(qa, qb), t1 = std::max(qa, qb);
            if (s1 - s0 < 1e-6f || t1 - t0 < 1e-6f) continue;
            Quad piece = q;
            const float ss[4] = {s0, s1, s1, s0}, ts[4] = {t0, t0, t1, t1};
            const Vec2 cell{static_cast<float>(i), static_cast<float>(j)};
            for (int k = 0; k < 4; ++k) {
                piece.corners[k] = Corner(q, ss[k], ts[k]);
                Vec2 uv = uv0 + ds * ss[k] + dt * ts[k] - cell;
                piece.uv[k] = {std::clamp(uv.x, 0.0f, 1.0f), std::clamp(uv.y, 0.0f, 1.0f)};
            }
            out.push_back(piece);
        }
    }
}

} // namespace platform
