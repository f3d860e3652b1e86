#pragma once
// How a renderer's pixels are coloured: named properties the game sets and a backend reads. Colours
// ("_Color", the tint multiplied into the renderer's own colour), textures with offset and tiling
// ("_MainTex", "_Texture2") and floats ("_Blend"). A missing property reads as the default the caller
// gets (white, no texture, 0, offset 0, tiling 1). Shared by reference between renderers
// (std::shared_ptr); Renderer::material() makes a renderer its own copy.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace platform {

struct TextureSlot {
    std::string texture; // a file the backend opens; empty for none
    Vec2 offset{0, 0};
    Vec2 tiling{1, 1};
};

enum class BlendMode { Alpha, Additive };

class Material {
public:
    std::string name = "Sprites-Default";
    BlendMode blend = BlendMode::Alpha;

    Material() = default;
    explicit Material(std::string n) : name(std::move(n)) {}

    bool HasProperty(std::string_view prop) const;

    Color GetColor(std::string_view prop) const;
    void SetColor(std::string_view prop, Color c);
    Color color() const { return tint; } // "_Color", read for every drawn item
    void SetColor(Color c) { SetColor("_Color", c); }

    float GetFloat(std::string_view prop) const;
    void SetFloat(std::string_view prop, float v);

    const TextureSlot* GetTextureSlot(std::string_view prop) const;
    std::string GetTexture(std::string_view prop) const;
    void SetTexture(std::string_view prop, std::string texture);
    Vec2 GetTextureOffset(std::string_view prop) const;
    void SetTextureOffset(std::string_view prop, Vec2 offset);
    Vec2 GetTextureScale(std::string_view prop) const;
    void SetTextureScale(std::string_view prop, Vec2 tiling);

    // The one material every renderer starts with until it is given another.
    static const std::shared_ptr<Material>& Default();

private:
    struct ColorProp {
        std::string name;
        Color value;
    };
    struct FloatProp {
        std::string name;
        float value = 0;
    };
    struct TextureProp {
        std::string name;
        TextureSlot slot;
    };
    TextureSlot& Slot(std::string_view prop);
    std::vector<ColorProp> colors;
    Color tint{}; // "_Color" as in colors
    std::vector<FloatProp> floats;
    std::vector<TextureProp> textures;
};

} // namespace platform
