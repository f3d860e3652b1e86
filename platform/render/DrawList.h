#pragma once
// The frame's draw list, built by RenderSystem in EndFrame and read by a backend in the same frame:
// every visible item once in `Items()`, and per camera (lowest depth first) the indices of the items it
// draws, back to front: by sorting layer order, then sortingOrder, then farther z first, then the order
// the renderers were created in. Its pointers and texts point into the renderers and sprites: they are
// valid until game code runs again, which is right after RenderBackend::Render (the visibility calls),
// so a backend draws from there.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/render/Bounds.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleDrawSource.h"
#include "platform/render/Quad.h"

namespace platform {

class Renderer;

enum class DrawKind : uint8_t { Sprite, Text, Particles };

enum class TextAlignment { Left, Center, Right };
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// A block of text laid out by the backend in font pixels: line i's top is i × lineHeight × lineSpacing
// below the block's top; each line is aligned inside the block's width. A font pixel (x right, y up)
// lands at origin + xAxis × x + yAxis × y in the world.
struct TextRun {
    std::string_view text;
    std::string_view font;   // empty: the backend's default font
    float fontSize = 0;      // pixels
    float lineSpacing = 1;
    TextAlignment alignment = TextAlignment::Left;
    Vec2 size;               // the block as FontMetrics measured it
    Vec3 origin;             // world point of the block's top-left corner
    Vec3 xAxis, yAxis;       // world vector of one font pixel rightwards and upwards
    Color color;             // text colour × material "_Color"
    bool outline = false;
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 0;  // font pixels
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.5f};
    Vec2 shadowOffset;       // font pixels
};

struct DrawItem {
    DrawKind kind = DrawKind::Sprite;
    int layerOrder = 0;
    int sortingOrder = 0;
    float z = 0;                      // world z of the renderer
    uint32_t seq = 0;                 // creation order of the renderer, the last tie-break
    const Renderer* renderer = nullptr;
    const Material* material = nullptr;
    BlendMode blend = BlendMode::Alpha;
    bool flipX = false, flipY = false; // already in quad's corners; for information
    Bounds bounds;                     // world
    Quad quad;                         // Sprite
    TextRun text;                      // Text
    const ParticleDrawSource* particles = nullptr; // Particles
};

struct CameraPass {
    const Camera* camera = nullptr;
    float depth = 0;
    Rect viewport;          // clamped, fractions of the screen (width and height as sizes)
    Rect pixelRect;         // the same in pixels, origin bottom-left
    bool orthographic = true;
    float orthographicSize = 5;
    float fieldOfView = 60;
    float aspect = 1;
    Vec3 position;
    Quat rotation;
    Bounds view;            // world box it shows
    Color backgroundColor;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    std::vector<uint32_t> items; // into DrawList::Items(), back to front
};

class DrawList {
public:
    const std::vector<DrawItem>& Items() const { return items; }
    std::span<const CameraPass> Passes() const { return {passes.data(), passCount}; }
    const DrawItem& Item(uint32_t index) const { return items[index]; }

private:
    friend class RenderSystem;
    std::vector<DrawItem> items;
    std::vector<CameraPass> passes; // grown, never shrunk, so each pass keeps its capacity
    size_t passCount = 0;
};

} // namespace platform
