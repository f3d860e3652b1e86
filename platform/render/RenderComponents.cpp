#include "platform/render/RenderComponents.h"

#include "platform/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/StyledText.h"
#include "platform/render/TextMesh.h"
#include "platform/render/UIImage.h"
#include "platform/render/UISlider.h"

namespace platform {

void RegisterRenderComponents() {
    ComponentRegistry::Register<Camera>();
    ComponentRegistry::Register<SpriteRenderer>();
    ComponentRegistry::Register<TextMesh>();
    ComponentRegistry::Register<StyledText>();
    ComponentRegistry::Register<UIImage>();
    ComponentRegistry::Register<UISlider>();
}

} // namespace platform
