/*
 * Applies a JSON object to a material key by key, on top of what it already holds, so keys not
 * given keep their values. For names starting with an underscore the form of the value decides
 * which kind of property is set. Unknown keys are reported to ctx and loading goes on.
 */
#include "platform/render/MaterialField.h"

namespace platform {

bool LoadMaterialJson(Material& m, const Json& j, LoadContext& ctx) {
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "name") {
            if (v.is_string()) m.name = v.get<std::string>();
            else ok = false;
        } else if (key == "blend") {
            // A word that is not known leaves the blend mode as it was.
            std::string b = v.is_string() ? v.get<std::string>() : "";
            if (b == "alpha") m.blend = BlendMode::Alpha;
            else if (b == "additive") m.blend = BlendMode::Additive;
            else ctx.Problem("material.blend", "wants \"alpha\" or \"additive\"");
        } else if (!key.empty() && key[0] == '_') {
            Color c;
            if (v.is_number()) {
                // Colours are tried before plain strings, so "#ff0000" sets a colour while "a.png"
                // names a texture.
                m.SetFloat(key, v.get<float>());
            } else if ((v.is_array() || (v.is_string() && v.get<std::string>().starts_with("#"))) &&
                       FieldCodec<Color>::Load(c, v, ctx)) {
                m.SetColor(key, c);
            } else if (v.is_string()) {
                m.SetTexture(key, v.get<std::string>());
            } else if (v.is_object()) {
                // Starts from the defaults and writes the whole slot, so a missing offset or
                // tiling resets to 0 or 1; the plain string form above leaves them alone.
                TextureSlot s;
                // Loaded apart and copied only on success, so a failed vector leaves the slot's
                // default.
                Vec2 vec;
                if (auto t = v.find("texture"); t != v.end() && t->is_string()) s.texture = t->get<std::string>();
                if (auto o = v.find("offset"); o != v.end() && FieldCodec<Vec2>::Load(vec, *o, ctx)) s.offset = vec;
                if (auto t = v.find("tiling"); t != v.end() && FieldCodec<Vec2>::Load(vec, *t, ctx)) s.tiling = vec;
                m.SetTexture(key, s.texture);
                m.SetTextureOffset(key, s.offset);
                m.SetTextureScale(key, s.tiling);
            } else {
                ctx.Problem(Str("material.", key), "wants a number, a colour or a texture");
            }
        } else {
            ctx.Problem(Str("material.", key), "unknown key of a material");
        }
    }
    return ok;
}

} // namespace platform
