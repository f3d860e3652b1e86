#pragma once
// A designer field holding a material, written inline in a scene or template file:
// {"name": "Flash", "blend": "alpha" | "additive", "_Color": [r, g, b, a] or "#rrggbb",
//  "_MainTex": "file.png" or {"texture": "file.png", "offset": [x, y], "tiling": [x, y]}, "_Blend": 0.5}.
// Keys starting with '_' are properties: a number is a float, an array or "#..." a colour, an object or
// other text a texture. Copies of a template share the material, as copies of a scene object do.
#include <memory>

#include "platform/Fields.h"
#include "platform/render/Material.h"

namespace platform {

bool LoadMaterialJson(Material& m, const Json& j, LoadContext& ctx);

template <> struct FieldCodec<std::shared_ptr<Material>> {
    static const char* Name() { return "material"; }
    static bool Load(std::shared_ptr<Material>& v, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            v = Material::Default();
            return true;
        }
        if (!j.is_object()) return false;
        auto m = std::make_shared<Material>();
        bool ok = LoadMaterialJson(*m, j, ctx);
        v = std::move(m);
        return ok;
    }
    static constexpr bool kRefs = false;
};

} // namespace platform
