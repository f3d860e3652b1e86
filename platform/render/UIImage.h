#pragma once
// A screen-panel picture placed by its transform like a sprite, which can show only part of itself:
// with type Filled, fillAmount (0..1, clamped when used) of its width from the fill origin.
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRef.h"

namespace platform {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal };
enum class FillOrigin { Left, Right };

class UIImage : public Renderer {
    NR_COMPONENT(UIImage, Renderer)
public:
    SpriteRef sprite;
    Color color;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    float fillAmount = 1;

    UIImage() { sortingLayerName = "UI"; }
    // fillAmount clamped to [0, 1]; NaN reads as 0.
    float EffectiveFill() const;
    Bounds bounds() const override;
    bool FillDrawItem(DrawItem& item) const override;

private:
    bool Span(float& f0, float& f1) const;
};

} // namespace platform
