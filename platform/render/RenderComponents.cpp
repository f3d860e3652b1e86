/*
 * Hands nine component types to ComponentRegistry, one explicit call each, so a type added to this
 * folder needs its own line here. Renderer itself is not listed: its bounds and FillDrawItem are
 * pure virtual, so no object of that type can be made.
 */
#include "platform/render/RenderComponents.h"

#include "platform/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenAnchor.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/StyledText.h"
#include "platform/render/TextMesh.h"
#include "platform/render/UIImage.h"
#include "platform/render/UISlider.h"
#include "platform/render/ViewCover.h"
#include "platform/render/ViewFit.h"

namespace platform {

void RegisterRenderComponents() {
    ComponentRegistry::Register<Camera>();
    ComponentRegistry::Register<SpriteRenderer>();
    ComponentRegistry::Register<TextMesh>();
    ComponentRegistry::Register<StyledText>();
    ComponentRegistry::Register<UIImage>();
    ComponentRegistry::Register<UISlider>();
    ComponentRegistry::Register<ViewFit>();
    ComponentRegistry::Register<ScreenAnchor>();
    ComponentRegistry::Register<ViewCover>();
}

} // namespace platform
