#pragma once
// Builds the frame's draw list in EndFrame (after LateUpdate and the destroy queue), hands it to the
// backend, then sends the visibility calls (OnBecameVisible / OnBecameInvisible) for renderers whose
// "seen by some camera" state changed. Add it to the engine (Engine::AddSystem); the headless backend
// only builds the list, which tests read. Vectors are reused: no allocation per frame once warm.
#include <cstdint>
#include <vector>

#include "platform/Engine.h"
#include "platform/render/DrawList.h"

namespace platform {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Called once a frame with the list just built; draw it before returning.
    virtual void Render(const DrawList& list) = 0;
};

class RenderSystem : public EngineSystem {
public:
    void EndFrame() override;

    // Builds the list now (EndFrame does this and the rest).
    void Build();
    const DrawList& List() const { return list; }
    void SetBackend(RenderBackend* b) { backend = b; }
    // Off: the list is built and the visibility calls made as ever, but nothing is drawn (frames of a
    // replay before the picture it is run for).
    void SetDrawing(bool on) { drawing = on; }

private:
    void SendVisibilityCalls();

    DrawList list;
    std::vector<Camera*> cameras;
    struct Seen {
        Renderer* renderer;
        bool seen;
    };
    std::vector<Seen> seen;
    std::vector<Component*> scratch;
    // A pass's items as sort keys (layer, order, z far to near, creation): sorted without reading the items.
    struct SortKey {
        uint64_t high, low;
        uint32_t item;
    };
    std::vector<SortKey> keys;
    RenderBackend* backend = nullptr;
    bool drawing = true;
};

} // namespace platform
