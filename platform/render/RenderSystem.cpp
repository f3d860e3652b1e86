/*
 * Turns the cameras and registered renderers into one draw list a frame. Build copies each camera
 * into a pass, asks each active renderer for an item, gives every pass the indices of the items it
 * sees, and sorts those indices back to front. Changes of visibility gather in `seen`, which
 * SendVisibilityCalls empties after the backend has drawn. The lists and scratch vectors are
 * members, so their storage carries over from frame to frame.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cstring>

#include "platform/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/SortingLayers.h"

namespace platform {

// Visibility calls come last because they run component code, which may change or destroy objects
// that the list still points to through its cameras and renderers.
void RenderSystem::EndFrame() {
    Build();
    if (backend && drawing) backend->Render(list);
    SendVisibilityCalls();
}

void RenderSystem::Build() {
    // Cameras by depth; equal depths keep the order they were enabled in (insertion sort: few cameras).
    cameras.clear();
    for (Camera* c : Camera::AllCameras()) {
        // The strict comparison stops behind an equal depth: depths 1, 0, 1 become 0, 1, 1 with
        // the two 1s in their first order.
        auto at = cameras.end();
        while (at != cameras.begin() && (*(at - 1))->depth > c->depth) --at;
        cameras.insert(at, c);
    }
    // Passes grow but never shrink, so their item vectors keep their storage. Only the first
    // passCount are valid; any beyond are left from earlier frames.
    if (list.passes.size() < cameras.size()) list.passes.resize(cameras.size());
    list.passCount = cameras.size();
    for (size_t i = 0; i < cameras.size(); ++i) {
        const Camera& c = *cameras[i];
        CameraPass& p = list.passes[i];
        p.camera = &c;
        p.depth = c.depth;
        p.viewport = c.ClampedRect();
        p.pixelRect = c.pixelRect();
        p.orthographic = c.orthographic;
        p.orthographicSize = c.viewHalfHeight();
        p.fieldOfView = c.fieldOfView;
        p.aspect = c.aspect();
        p.position = c.transform().position();
        p.rotation = c.transform().rotation();
        p.view = c.ViewBounds();
        p.backgroundColor = c.backgroundColor;
        p.clearFlags = c.clearFlags;
        p.items.clear();
    }

    // Must run before the loop, which reads r->isVisible() even for a renderer that is not
    // drawable and so cannot meet a hole.
    Renderer::CompactRegistry();
    const uint32_t layersVersion = SortingLayers::Version();
    list.items.clear();
    seen.clear();
    for (Renderer* r : Renderer::Registered()) {
        bool drawable = r && !r->IsDestroyed() && !r->gameObject().IsDestroyed() && r->IsActiveAndEnabled();
        bool anyCamera = false;
        if (drawable) {
            list.items.emplace_back();
            DrawItem& item = list.items.back();
            if (!r->FillDrawItem(item)) {
                list.items.pop_back();
            } else {
                item.renderer = r;
                item.material = r->sharedMaterial();
                item.blend = item.material ? item.material->blend : BlendMode::Alpha;
                item.layerOrder = r->sortingLayerID(layersVersion);
                item.sortingOrder = r->sortingOrder;
                item.z = r->transform().position().z;
                item.seq = r->CreationIndex();
                // An index, not a pointer, because list.items may move its storage as it grows.
                const uint32_t index = static_cast<uint32_t>(list.items.size() - 1);
                const int layer = r->gameObject().layer;
                for (size_t i = 0; i < cameras.size(); ++i) {
                    CameraPass& p = list.passes[i];
                    if (p.pixelRect.width <= 0 || p.pixelRect.height <= 0) continue;
                    if (!cameras[i]->DrawsLayer(layer) || !p.view.Intersects2D(item.bounds)) continue;
                    p.items.push_back(index);
                    anyCamera = true;
                }
                // Popping is sound here as no pass has stored this index.
                if (!anyCamera) list.items.pop_back(); // drawn by no camera: keep the list to what is seen
            }
        }
        // Only noted here; the renderer's flag changes in SendVisibilityCalls. A second Build
        // before that compares with the same old flags and finds the changes afresh.
        if (anyCamera != r->isVisible()) seen.push_back({r, anyCamera});
    }

    // Back to front: layer, then order in it, then far z first, then creation. Each renderer has its
    // own creation index, so no two keys are equal and the result is the comparison's own.
    auto flip = [](int32_t v) { return uint64_t(uint32_t(v) ^ 0x80000000u); };
    auto nearness = [](float z) {
        if (z == 0) z = 0; // -0 sorts as 0
        uint32_t u;
        std::memcpy(&u, &z, sizeof u);
        // Negative floats grow in bits as they fall in value, so they are inverted; the rest move
        // above them. For z 1 and 2 this gives 0xbf800000 and 0xc0000000, and the complement
        // below, 0x407fffff and 0x3fffffff, puts z 2 first.
        u = (u & 0x80000000u) ? ~u : u | 0x80000000u; // ascending with z
        return uint64_t(~u);                          // far (large z) first
    };
    for (size_t i = 0; i < list.passCount; ++i) {
        auto& order = list.passes[i].items;
        keys.clear();
        for (uint32_t index : order) {
            const DrawItem& x = list.items[index];
            keys.push_back({flip(x.layerOrder) << 32 | flip(x.sortingOrder), nearness(x.z) << 32 | x.seq, index});
        }
        std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
            return a.high != b.high ? a.high < b.high : a.low < b.low;
        });
        // Only the indices are reordered; the items stay put because other passes may refer to
        // them.
        for (size_t k = 0; k < keys.size(); ++k) order[k] = keys[k].item;
    }
}

void RenderSystem::SendVisibilityCalls() {
    for (const Seen& s : seen) {
        Renderer* r = s.renderer;
        r->SetVisibleFlag(s.seen);
        GameObject& obj = r->gameObject();
        // Deactivated or dying objects get no calls; they come back unseen.
        if (obj.IsDestroyed() || !obj.activeInHierarchy()) continue;
        scratch.clear();
        // Copied first, so a handler that changes the object's components does not disturb this
        // walk.
        for (const auto& c : obj.Components()) scratch.push_back(c.get());
        for (Component* c : scratch) {
            if (c->IsDestroyed()) continue;
            if (s.seen) c->OnBecameVisible();
            else c->OnBecameInvisible();
        }
    }
    seen.clear();
}

} // namespace platform
