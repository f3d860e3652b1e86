#pragma once
// Draws the render model's draw list with SDL_Renderer: the whole output cleared black (the bars around
// letterboxed viewports), then each camera pass clipped to its viewport and cleared to its background,
// its sprites and particles batched into SDL_RenderGeometry calls (one call per run of items sharing a
// texture and blend mode; tint and alpha ride on the vertex colours), its texts through SdlFonts.
// Also draws flat boxes and text in output pixels for the overlays. Owned by the backend, lives while
// its SDL_Renderer does; main thread only.
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/render/Quad.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdl/PassView.h"
#include "platform/sdl/SdlTextures.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace platform {

class SdlFonts;

class SdlDrawer : public RenderBackend {
public:
    SdlDrawer(SDL_Renderer* renderer, SdlFonts& fonts);
    ~SdlDrawer() override;

    void Render(const DrawList& list) override;

    // Overlay drawing in output pixels (top-left origin).
    void FillBox(PixelBox box, Color color);
    void OutlineBox(PixelBox box, Color color);
    // Text with its top-left (or top-centre when centred) at (x, y); returns its size in pixels.
    Vec2 ScreenText(std::string_view text, float x, float y, float pixels, Color color, bool centred = false);

    int RenderedFrames() const { return frames; }
    // Geometry calls of the last frame (batching shows as few of them).
    int LastDrawCalls() const { return drawCalls; }
    SdlTextures& Textures() { return textures; }

private:
    void DrawPass(const DrawList& list, const CameraPass& pass, int outputH);
    void AddQuad(const Quad& q, SDL_Texture* texture, BlendMode blend, const PassView& view);
    void AddTextured(SDL_Texture* texture, BlendMode blend, const Vec3 corners[4], Color color, const PassView& view);
    void DrawText(const TextRun& run, BlendMode blend, const PassView& view);
    void Flush();

    SDL_Renderer* renderer;
    SdlFonts& fonts;
    SdlTextures textures;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<Quad> particleQuads, pieces;
    SDL_Texture* batchTexture = nullptr;
    BlendMode batchBlend = BlendMode::Alpha;
    int frames = 0;
    int drawCalls = 0;
};

} // namespace platform
