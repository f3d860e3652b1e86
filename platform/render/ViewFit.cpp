/*
 * Passes a minimum view width to the camera on the same object, and 0 when the component is
 * disabled.
 */
#include "platform/render/ViewFit.h"

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/Camera.h"

namespace platform {

void ViewFit::Reflect(TypeBuilder<ViewFit>& b) { b.Field<&ViewFit::minWidth>("minWidth"); }

void ViewFit::Apply(float width) {
    // Looked up on each call, so no camera pointer is kept.
    Camera* cam = gameObject().GetComponent<Camera>();
    if (!cam) {
        Log::Warning("ViewFit on ", gameObject().name, ": no camera on the object");
        return;
    }
    cam->minViewWidth = width;
}

} // namespace platform
