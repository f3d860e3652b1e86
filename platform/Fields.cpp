/*
 * Turns JSON values into field values and loads a referenced template on first use. A reader
 * returns false on JSON of the wrong shape and leaves that message to its caller, while problems
 * with a template's name go to the context here. Reading a template field only records and checks
 * the name; TemplateRef::Get() fetches the template later.
 */
#include "platform/Fields.h"

#include <filesystem>

namespace platform {

bool ReadFloat(const Json& j, float& out) {
    if (!j.is_number()) return false;
    out = j.get<float>();
    return true;
}

// Elements are written as they are checked, so a failure part way leaves the earlier ones changed.
// The count is not returned: a caller with optional elements fills in their defaults first.
bool ReadVec(const Json& j, float* out, int minCount, int maxCount) {
    if (!j.is_array() || static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > maxCount) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

bool FieldCodec<Color>::Load(Color& v, const Json& j, LoadContext&) {
    if (j.is_string()) { // "#rrggbb" or "#rrggbbaa"
        std::string s = j.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        auto hex = [&](size_t at) -> int {
            int r = 0;
            for (size_t k = at; k < at + 2; ++k) {
                char c = s[k];
                r *= 16;
                if (c >= '0' && c <= '9') r += c - '0';
                else if (c >= 'a' && c <= 'f') r += c - 'a' + 10;
                else if (c >= 'A' && c <= 'F') r += c - 'A' + 10;
                else return -1;
            }
            return r;
        };
        // "#ff8000" gives 255, 128, 0 and the default alpha 255, so the colour (1, 0.502, 0, 1); a
        // bad digit gives -1.
        int r = hex(1), g = hex(3), b = hex(5), a = s.size() == 9 ? hex(7) : 255;
        if (r < 0 || g < 0 || b < 0 || a < 0) return false;
        v = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return true;
    }
    float f[4] = {1, 1, 1, 1};
    if (!ReadVec(j, f, 3, 4)) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
}

bool LoadObjectRefPath(const Json& j, std::string& path, bool& none) {
    if (j.is_null()) {
        none = true;
        return true;
    }
    if (!j.is_object()) return false;
    if (j.empty()) {
        none = true;
        return true;
    }
    auto it = j.find("ref");
    // Exactly one key is allowed, so an extra key beside "ref" is refused rather than ignored.
    if (it == j.end() || !it->is_string() || j.size() != 1) return false;
    path = it->get<std::string>();
    return true;
}

bool FieldCodec<TemplateRef>::Load(TemplateRef& v, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        v = TemplateRef();
        return true;
    }
    if (!j.is_string()) return false;
    std::string name = j.get<std::string>();
    for (const auto& [refused, cycle] : ctx.refusedTemplates)
        if (name == refused) {
            // The refusal has its own message, so the field becomes an empty reference and
            // returning true keeps the caller from reporting a type error too.
            ctx.Problem("", Str("template \"", name, "\" would copy itself (", cycle, "); refused"));
            v = TemplateRef();
            return true;
        }
    if (!name.empty()) ctx.templateRefs.push_back(name);
    v = TemplateRef(name);
    if (!name.empty() && Engine::HasCurrent() && !Engine::Current().TemplateExists(name))
        ctx.Problem("", Str("no template named \"", name, "\""));
    return true;
}

TemplateRef::TemplateRef(const Template* t) : cached(t) {
    if (t) name = NameTable::Intern(t->name);
}

const Template* TemplateRef::Get() const {
    // Without a current engine nothing is marked as tried, so a later call can still load.
    if (cached || name->empty() || !Engine::HasCurrent()) return cached;
    if (triedLoad) return nullptr; // logged once already
    cached = Engine::Current().LoadTemplate(*name);
    triedLoad = !cached;
    return cached;
}

} // namespace platform
