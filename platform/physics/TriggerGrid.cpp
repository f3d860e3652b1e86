#include "platform/physics/TriggerGrid.h"

#include <cmath>

#include "platform/SaturatingInt.h"

namespace platform {

void TriggerGrid::Build(const std::vector<Item>& in) {
    nx = ny = 0;
    items.clear();
    entries.clear();
    if (in.empty()) return;
    b2AABB all = in[0].box;
    double sizeSum = 0;
    for (const Item& it : in) {
        all.Combine(it.box);
        b2Vec2 d = it.box.upperBound - it.box.lowerBound;
        sizeSum += std::max(d.x, d.y);
    }
    float cell = std::max(static_cast<float>(sizeSum / double(in.size())), 1e-3f);
    b2Vec2 span = all.upperBound - all.lowerBound;
    if (!std::isfinite(span.x) || !std::isfinite(span.y)) {
        // A collider at an absurd position: one cell still gives correct (if slow) answers.
        span.Set(0, 0);
        all.lowerBound.Set(0, 0);
        cell = 1;
    }
    // Few colliders spread wide must not cost a huge grid: cap the cells at a few per item.
    const double maxCells = 4.0 * double(in.size()) + 64.0;
    double cells = (double(span.x) / cell + 1) * (double(span.y) / cell + 1);
    if (cells > maxCells) cell *= static_cast<float>(std::sqrt(cells / maxCells)) * 1.01f;
    inv = 1.0f / cell;
    origin = all.lowerBound;
    nx = std::max(1, SaturatingInt(std::floor(span.x * inv)) + 1);
    ny = std::max(1, SaturatingInt(std::floor(span.y * inv)) + 1);
    top = origin + b2Vec2(float(nx) * cell, float(ny) * cell);
    top = b2Max(top, all.upperBound);

    const size_t gridCells = size_t(nx) * size_t(ny);
    if (cellStart.capacity() < gridCells + 1) {
        // A field that widens grows the grid by twice what it needs, not a little every frame.
        cellStart.reserve(2 * gridCells + 1);
        fill.reserve(2 * gridCells);
    }
    cellStart.assign(gridCells + 1, 0);
    for (const Item& it : in) {
        int x0 = CellX(it.box.lowerBound.x), x1 = CellX(it.box.upperBound.x);
        int y0 = CellY(it.box.lowerBound.y), y1 = CellY(it.box.upperBound.y);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) ++cellStart[size_t(y * nx + x) + 1];
    }
    for (size_t i = 1; i < cellStart.size(); ++i) cellStart[i] += cellStart[i - 1];
    // Room for twice a new peak, so a crowd that swells and ebbs does not grow it frame after frame.
    const size_t count = size_t(cellStart.back());
    if (items.capacity() < count) {
        items.reserve(2 * count);
        entries.reserve(2 * count);
    }
    items.resize(count);
    entries.resize(count);
    fill.assign(cellStart.begin(), cellStart.end() - 1);
    for (const Item& it : in) {
        int x0 = CellX(it.box.lowerBound.x), x1 = CellX(it.box.upperBound.x);
        int y0 = CellY(it.box.lowerBound.y), y1 = CellY(it.box.upperBound.y);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const size_t k = size_t(fill[size_t(y * nx + x)]++);
                items[k] = it;
                entries[k] = {it.box, x0, y0};
            }
    }
}

} // namespace platform
