#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/render/Renderer.h"

namespace platform {

void RenderSystem::EndFrame() {
    Build();
    if (backend) backend->Render(list);
    SendVisibilityCalls();
}

void RenderSystem::Build() {
    // Cameras by depth; equal depths keep the order they were enabled in (insertion sort: few cameras).
    cameras.clear();
    for (Camera* c : Camera::AllCameras()) {
        auto at = cameras.end();
        while (at != cameras.begin() && (*(at - 1))->depth > c->depth) --at;
        cameras.insert(at, c);
    }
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

    Renderer::CompactRegistry();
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
                item.layerOrder = r->sortingLayerID();
                item.sortingOrder = r->sortingOrder;
                item.z = r->transform().position().z;
                item.seq = r->CreationIndex();
                const uint32_t index = static_cast<uint32_t>(list.items.size() - 1);
                const int layer = r->gameObject().layer;
                for (size_t i = 0; i < cameras.size(); ++i) {
                    CameraPass& p = list.passes[i];
                    if (p.pixelRect.width <= 0 || p.pixelRect.height <= 0) continue;
                    if (!cameras[i]->DrawsLayer(layer) || !p.view.Intersects2D(item.bounds)) continue;
                    p.items.push_back(index);
                    anyCamera = true;
                }
                if (!anyCamera) list.items.pop_back(); // drawn by no camera: keep the list to what is seen
            }
        }
        if (anyCamera != r->isVisible()) seen.push_back({r, anyCamera});
    }

    const auto& items = list.items;
    auto backToFront = [&items](uint32_t a, uint32_t b) {
        const DrawItem& x = items[a];
        const DrawItem& y = items[b];
        if (x.layerOrder != y.layerOrder) return x.layerOrder < y.layerOrder;
        if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
        if (x.z != y.z) return x.z > y.z;
        return x.seq < y.seq;
    };
    for (size_t i = 0; i < list.passCount; ++i)
        std::sort(list.passes[i].items.begin(), list.passes[i].items.end(), backToFront);
}

void RenderSystem::SendVisibilityCalls() {
    for (const Seen& s : seen) {
        Renderer* r = s.renderer;
        r->SetVisibleFlag(s.seen);
        GameObject& obj = r->gameObject();
        // Deactivated or dying objects get no calls; they come back unseen.
        if (obj.IsDestroyed() || !obj.activeInHierarchy()) continue;
        scratch.clear();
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
