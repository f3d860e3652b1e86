/*
 * Turns a finished draw list into SDL_Renderer calls. Render walks the camera passes in order, and
 * DrawPass sends sprites, particle quads and text quads through AddQuad, which projects them to
 * pixels and gathers them in one open batch. That batch (vertices, indices, texture, blend mode)
 * is shared state: whatever changes texture, blend mode, clip or draws directly has to Flush
 * first, or queued quads come out late or with the wrong settings. The box and screen text calls
 * bypass the batch and draw at once in output pixels, so they belong after Render.
 */
#include "platform/sdl/SdlDrawer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/render/ParticleDrawSource.h"
#include "platform/sdl/RepeatQuads.h"
#include "platform/sdl/SdlFonts.h"

namespace platform {

namespace {

// Out-of-range values are clamped before rounding, so 1.7 gives 255 instead of wrapping; 0.5 gives
// 128.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

SDL_BlendMode ToSdl(BlendMode b) { return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

SDL_Rect ToSdl(PixelBox b) { return {b.x, b.y, b.width, b.height}; }

// Multiplies the alphas, so shadow and outline fade with their text: a 0.5 shadow under a
// half-faded text is drawn at 0.25.
Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

} // namespace

SdlDrawer::SdlDrawer(SDL_Renderer* r, SdlFonts& f) : renderer(r), fonts(f), textures(r) {
    // Room for 1024 quads at four vertices and six indices each; larger batches simply grow the
    // vectors.
    vertices.reserve(4096);
    indices.reserve(6144);
}

// Defaulted here because the header only forward-declares SDL_Vertex, and destroying the vector
// needs the full type.
SdlDrawer::~SdlDrawer() = default;

void SdlDrawer::Render(const DrawList& list) {
    drawCalls = 0;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (const CameraPass& pass : list.Passes()) DrawPass(list, pass, h);
    // The last pass leaves its own clip set; without this reset the overlays would be cut to that
    // viewport.
    SDL_RenderSetClipRect(renderer, nullptr);
    ++frames;
}

void SdlDrawer::DrawPass(const DrawList& list, const CameraPass& pass, int outputH) {
    PassView view(pass, outputH);
    PixelBox clip = view.Clip();
    if (clip.width <= 0 || clip.height <= 0) return;
    SDL_Rect r = ToSdl(clip);
    SDL_RenderSetClipRect(renderer, &r);
    if (pass.clearFlags == CameraClearFlags::SolidColor) {
        SDL_Color c = ToSdl(pass.backgroundColor);
        // Blending is off so the background replaces what earlier passes drew there. A pass with
        // other clear flags draws over them.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
        SDL_RenderFillRect(renderer, &r);
    }
    for (uint32_t index : pass.items) {
        const DrawItem& item = list.Item(index);
        switch (item.kind) {
        case DrawKind::Sprite:
            // An empty texture name means a plain coloured quad, while a named texture that cannot
            // be had drops the quad, so it does not show as a solid block.
            if (item.quad.texture.empty()) {
                AddQuad(item.quad, nullptr, item.blend, view);
            } else if (SDL_Texture* t = textures.Get(item.quad.texture)) {
                AddQuad(item.quad, t, item.blend, view);
            }
            break;
        case DrawKind::Particles:
            if (!item.particles) break;
            // AppendQuads adds to the vector, so the previous item's quads must go first; the
            // member keeps its capacity between items.
            particleQuads.clear();
            item.particles->AppendQuads(particleQuads);
            for (const Quad& q : particleQuads) {
                SDL_Texture* t = q.texture.empty() ? nullptr : textures.Get(q.texture);
                if (!q.texture.empty() && !t) continue;
                AddQuad(q, t, item.blend, view);
            }
            break;
        case DrawKind::Text: DrawText(item.text, item.blend, view); break;
        }
    }
    // Must happen before the next pass sets its clip, which would otherwise apply to this pass's
    // queued quads.
    Flush();
}

// A quad with even one corner not in front of the camera is dropped whole; nothing is cut at the
// camera plane.
void SdlDrawer::AddQuad(const Quad& q, SDL_Texture* texture, BlendMode blend, const PassView& view) {
    for (const Vec3& c : q.corners)
        if (!view.InFront(c)) return;
    // Flush draws with the old batchTexture and batchBlend and then clears the texture, so the new
    // values are stored only afterwards.
    if (texture != batchTexture || blend != batchBlend) Flush();
    batchTexture = texture;
    batchBlend = blend;
    pieces.clear();
    if (texture) SplitRepeatingQuad(q, pieces);
    else pieces.push_back(q);
    SDL_Color color = ToSdl(q.color);
    for (const Quad& p : pieces) {
        // Indices count from the start of the batch: the second quad has base 4 and adds 4, 5, 6
        // and 4, 6, 7.
        int base = static_cast<int>(vertices.size());
        for (int k = 0; k < 4; ++k) {
            Vec2 px = view.ToPixels(p.corners[k]);
            vertices.push_back(SDL_Vertex{{px.x, px.y}, color, {p.uv[k].x, p.uv[k].y}});
        }
        for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
    }
}

void SdlDrawer::AddTextured(SDL_Texture* texture, BlendMode blend, const Vec3 corners[4], Color color,
                            const PassView& view) {
    Quad q;
    for (int k = 0; k < 4; ++k) q.corners[k] = corners[k];
    q.color = color;
    AddQuad(q, texture, blend, view);
}

void SdlDrawer::Flush() {
    if (!indices.empty()) {
        // SDL takes the blend mode from the texture when there is one, and from the renderer's
        // draw state for untextured geometry.
        if (batchTexture) SDL_SetTextureBlendMode(batchTexture, ToSdl(batchBlend));
        else SDL_SetRenderDrawBlendMode(renderer, ToSdl(batchBlend));
        SDL_RenderGeometry(renderer, batchTexture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
        ++drawCalls;
    }
    vertices.clear();
    indices.clear();
    batchTexture = nullptr;
}

void SdlDrawer::DrawText(const TextRun& run, BlendMode blend, const PassView& view) {
    // Written as a negated comparison so that a NaN size is refused too.
    if (run.text.empty() || !(run.fontSize > 0)) return;
    // Render at the size the text shows on screen, so it stays sharp when the camera or the object scales it.
    Vec2 o = view.ToPixels(run.origin);
    Vec2 ax = view.ToPixels(run.origin + run.xAxis) - o, ay = view.ToPixels(run.origin + run.yAxis) - o;
    // The longer projected axis decides, so unevenly scaled text is rendered for its larger
    // direction.
    float scale = std::max(ax.Length(), ay.Length());
    if (!(scale > 0)) return;
    // Font size 20 at scale 1.5 asks for 30 pixels, which SizeStep keeps at 30, so perTexel is
    // 20/30. Multiplying texture sizes by perTexel brings them back to layout units, whatever step
    // was picked.
    int pixels = SdlFonts::SizeStep(run.fontSize * scale);
    float perTexel = run.fontSize / static_cast<float>(pixels); // font pixels per texture pixel
    float step = fonts.LineHeight(run.font, run.fontSize) * run.lineSpacing;
    // With perTexel 20/30 an outline of 2 becomes 3 texture pixels; one that would round to 0 is
    // raised to 1 so it stays visible.
    int outline = run.outline && run.outlineWidth > 0
                      ? std::max(1, static_cast<int>(std::lround(run.outlineWidth / perTexel)))
                      : 0;
    // Text space has y pointing up from the origin along yAxis, so later lines have a negative
    // top.
    auto at = [&](float x, float y) { return run.origin + run.xAxis * x + run.yAxis * y; };
    auto quad = [&](SDL_Texture* t, float x, float top, float w, float h, Color c) {
        Vec3 corners[4] = {at(x, top - h), at(x + w, top - h), at(x + w, top), at(x, top)};
        AddTextured(t, blend, corners, c, view);
    };
    size_t start = 0;
    // Blank lines are skipped but still counted, so in "a\n\nb" the b sits two steps down. The
    // last line sets start past the size, which ends the loop.
    for (int line = 0; start <= run.text.size(); ++line) {
        size_t end = run.text.find('\n', start);
        if (end == std::string_view::npos) end = run.text.size();
        std::string_view text = run.text.substr(start, end - start);
        start = end + 1;
        if (text.empty()) continue;
        float width = fonts.LineWidth(text, run.font, run.fontSize);
        float x = run.alignment == TextAlignment::Center  ? (run.size.x - width) * 0.5f
                  : run.alignment == TextAlignment::Right ? run.size.x - width
                                                          : 0;
        float top = -static_cast<float>(line) * step;
        SdlFonts::Line fill = fonts.Render(text, run.font, pixels, 0);
        if (!fill.texture) continue;
        float w = static_cast<float>(fill.width) * perTexel, h = static_cast<float>(fill.height) * perTexel;
        // Shadow, outline and fill are drawn in this order, each covering the one before.
        if (run.shadow)
            quad(fill.texture, x + run.shadowOffset.x, top + run.shadowOffset.y, w, h,
                 WithAlpha(run.shadowColor, run.color.a));
        if (outline > 0) {
            SdlFonts::Line ol = fonts.Render(text, run.font, pixels, outline);
            // The outlined texture is larger by the outline on each side, so it is moved left and
            // up by that much to sit centred behind the fill.
            float d = static_cast<float>(outline) * perTexel;
            if (ol.texture)
                quad(ol.texture, x - d, top + d, static_cast<float>(ol.width) * perTexel,
                     static_cast<float>(ol.height) * perTexel, WithAlpha(run.outlineColor, run.color.a));
        }
        quad(fill.texture, x, top, w, h, run.color);
    }
    Flush();
}

// Drawn at once, so anything still batched is flushed first to stay underneath.
void SdlDrawer::FillBox(PixelBox box, Color color) {
    Flush();
    SDL_Color c = ToSdl(color);
    SDL_Rect r = ToSdl(box);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer, &r);
}

void SdlDrawer::OutlineBox(PixelBox box, Color color) {
    Flush();
    SDL_Color c = ToSdl(color);
    SDL_Rect r = ToSdl(box);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderDrawRect(renderer, &r);
}

// Returns the size of the rendered texture, which can differ from the requested pixels because the
// size is snapped by SizeStep.
Vec2 SdlDrawer::ScreenText(std::string_view text, float x, float y, float pixels, Color color, bool centred) {
    if (text.empty()) return {};
    SdlFonts::Line line = fonts.Render(text, "", SdlFonts::SizeStep(pixels), 0);
    if (!line.texture) return {};
    SDL_FRect dst{centred ? x - static_cast<float>(line.width) * 0.5f : x, y, static_cast<float>(line.width),
                  static_cast<float>(line.height)};
    SDL_Color c = ToSdl(color);
    SDL_SetTextureColorMod(line.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(line.texture, c.a);
    SDL_RenderCopyF(renderer, line.texture, nullptr, &dst);
    // The tint is stored on the cached texture, which other draws of the same line share, so it
    // goes back to white and opaque.
    SDL_SetTextureColorMod(line.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(line.texture, 255);
    return {dst.w, dst.h};
}

} // namespace platform
