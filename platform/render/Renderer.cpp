#include "platform/render/Renderer.h"

#include "platform/Engine.h"
#include "platform/render/MaterialField.h"
#include "platform/render/SortingLayers.h"

namespace platform {

namespace {
// The awake renderers of the current engine, in creation order (holes until compacted).
struct RendererRegistry {
    std::vector<Renderer*> list;
    size_t holes = 0;
    uint32_t nextCreation = 1;
    // Own materials of renderers that died, for the next material() (a hit tint on every new enemy).
    std::vector<std::shared_ptr<Material>> spareMaterials;
};
RendererRegistry& TheRegistry() { return Engine::Current().FindOrAdd<RendererRegistry>(); }
} // namespace

Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void Renderer::Reflect(TypeBuilder<Renderer>& b) {
    b.Field<&Renderer::sortingLayerName>()
        .Field<&Renderer::sortingOrder>()
        .Field<&Renderer::mat>("material");
}

Renderer::Renderer() : mat(Material::Default()) {}

// A copy shares the original's material but never owns it: its own material() makes a fresh copy.
Renderer::Renderer(const Renderer& o)
    : Component(o), sortingLayerName(o.sortingLayerName), sortingOrder(o.sortingOrder), mat(o.mat) {}

Renderer::~Renderer() {
    if (slot == SIZE_MAX || !Engine::HasCurrent()) return; // never awake (a template's) or after its engine
    RendererRegistry* r = Engine::Current().Find<RendererRegistry>();
    if (r && slot < r->list.size() && r->list[slot] == this) {
        r->list[slot] = nullptr;
        ++r->holes;
    }
    constexpr size_t kSpares = 1024;
    if (r && ownMaterial && mat.use_count() == 1 && r->spareMaterials.size() < kSpares) {
        if (r->spareMaterials.capacity() < kSpares) r->spareMaterials.reserve(kSpares); // once, not on a later free
        r->spareMaterials.push_back(std::move(mat));
    }
}

void Renderer::Awake() {
    if (slot != SIZE_MAX) return;
    RendererRegistry& r = TheRegistry();
    slot = r.list.size();
    creation = r.nextCreation++;
    r.list.push_back(this);
}

const std::vector<Renderer*>& Renderer::Registered() { return TheRegistry().list; }

void Renderer::CompactRegistry() {
    RendererRegistry& r = TheRegistry();
    if (r.holes == 0) return;
    size_t out = 0;
    for (size_t i = 0; i < r.list.size(); ++i) {
        Renderer* x = r.list[i];
        if (!x) continue;
        x->slot = out;
        r.list[out++] = x;
    }
    r.list.resize(out);
    r.holes = 0;
}

void Renderer::ReserveMaterials(size_t count) {
    auto& spares = TheRegistry().spareMaterials;
    while (spares.size() < count) {
        auto m = std::make_shared<Material>();
        m->name.reserve(64);
        m->SetColor(Color{});
        spares.push_back(std::move(m));
    }
}

int Renderer::sortingLayerID() const { return SortingLayers::OrderOf(sortingLayerName); }

int Renderer::sortingLayerID(uint32_t layersVersion) const {
    if (orderVersion != layersVersion || orderName != sortingLayerName) {
        orderOf = SortingLayers::OrderOf(sortingLayerName);
        orderName = sortingLayerName;
        orderVersion = layersVersion;
    }
    return orderOf;
}

Material* Renderer::material() {
    if (!ownMaterial) {
        const Material& from = mat ? *mat : *Material::Default();
        auto& spares = TheRegistry().spareMaterials;
        if (spares.empty()) {
            mat = std::make_shared<Material>(from);
        } else {
            std::shared_ptr<Material> m = std::move(spares.back());
            spares.pop_back();
            *m = from; // keeps the storage of its name and properties
            mat = std::move(m);
        }
        mat->name += " (Instance)";
        ownMaterial = true;
    }
    return mat.get();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    mat = m ? std::move(m) : Material::Default();
    ownMaterial = false;
}

Color Renderer::Tinted(Color c) const { return mat ? c * mat->color() : c; }

} // namespace platform
