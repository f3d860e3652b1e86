/*
 * Stores properties in three short lists, for colours, floats and textures, each searched by exact
 * name. Setters overwrite an entry or append one; getters return a default and add nothing. A
 * texture's file, offset and tiling share one slot, so setting any of them creates the whole slot.
 */
#include "platform/render/Material.h"

namespace platform {

namespace {
// The pointer leads into the vector, so it holds only until the next entry is appended there. The
// cast gives the null the same type, const or not, as the found entry.
template <class V> auto* FindProp(V& list, std::string_view n) {
    for (auto& p : list)
        if (p.name == n) return &p;
    return static_cast<decltype(&list[0])>(nullptr);
}
} // namespace

bool Material::HasProperty(std::string_view p) const {
    return FindProp(colors, p) || FindProp(floats, p) || FindProp(textures, p);
}

Color Material::GetColor(std::string_view p) const {
    auto* c = FindProp(colors, p);
    return c ? c->value : Color{};
}

void Material::SetColor(std::string_view p, Color c) {
    // Keeps the copy that color() returns without a search. Every write of "_Color" must come
    // through here, or the two would differ.
    if (p == "_Color") tint = c;
    if (auto* e = FindProp(colors, p)) e->value = c;
    else colors.push_back({std::string(p), c});
}

float Material::GetFloat(std::string_view p) const {
    auto* f = FindProp(floats, p);
    return f ? f->value : 0.0f;
}

void Material::SetFloat(std::string_view p, float v) {
    if (auto* e = FindProp(floats, p)) e->value = v;
    else floats.push_back({std::string(p), v});
}

const TextureSlot* Material::GetTextureSlot(std::string_view p) const {
    auto* t = FindProp(textures, p);
    return t ? &t->slot : nullptr;
}

// Use the reference at once: adding another texture property may move the slots.
TextureSlot& Material::Slot(std::string_view p) {
    if (auto* e = FindProp(textures, p)) return e->slot;
    textures.push_back({std::string(p), {}});
    return textures.back().slot;
}

std::string Material::GetTexture(std::string_view p) const {
    auto* s = GetTextureSlot(p);
    return s ? s->texture : std::string();
}
void Material::SetTexture(std::string_view p, std::string texture) { Slot(p).texture = std::move(texture); }
Vec2 Material::GetTextureOffset(std::string_view p) const {
    auto* s = GetTextureSlot(p);
    return s ? s->offset : Vec2{0, 0};
}
void Material::SetTextureOffset(std::string_view p, Vec2 offset) { Slot(p).offset = offset; }
Vec2 Material::GetTextureScale(std::string_view p) const {
    auto* s = GetTextureSlot(p);
    return s ? s->tiling : Vec2{1, 1};
}
void Material::SetTextureScale(std::string_view p, Vec2 tiling) { Slot(p).tiling = tiling; }

// Shared by its users, so a change made through this pointer shows on all of them.
const std::shared_ptr<Material>& Material::Default() {
    static const std::shared_ptr<Material> m = std::make_shared<Material>("Sprites-Default");
    return m;
}

} // namespace platform
