#pragma once
// Pointer presses over colliders: the left mouse button or the first finger, hit-tested through the
// cameras (highest depth first, only inside a camera's viewport, only layers it draws; 2D colliders,
// then 3D boxes). The object pressed is captured: it gets OnMouseDown, then OnMouseDrag every frame
// while held, then OnMouseUp on release, wherever the pointer has moved. Calls go to the enabled
// components of that object. Add it to the engine after the InputSystem.
#include "platform/Engine.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace platform {

class PointerSystem : public EngineSystem {
public:
    void BeginFrame() override;
    // The object under a screen point (pixels, origin bottom-left), or null.
    static GameObject* HitTest(Vec2 screen);
    GameObject* Captured() const { return captured.Get(); }

private:
    enum class Source { None, Mouse, Touch };
    ObjectRef captured;
    Source source = Source::None;
    int fingerId = -1;
};

} // namespace platform
