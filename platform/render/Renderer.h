#pragma once
// Base of everything drawn: sorting (layer by name, order inside it), the material, world bounds and
// whether any camera saw it in the last built frame. The renderer's `enabled` flag is the component's.
// Subclasses say what they draw through FillDrawItem; RenderSystem calls it once a frame. A renderer
// joins the frame in Awake: a subclass that overrides Awake calls Renderer::Awake() first.
//
// Visibility: RenderSystem (in EndFrame) marks a renderer visible when a camera that draws its object's
// layer overlaps its bounds. When that changes, every component of the object gets OnBecameVisible or
// OnBecameInvisible (a disabled renderer counts as seen by none). An object that was deactivated or
// destroyed gets no call; it starts unseen when it comes back.
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/DrawList.h"
#include "platform/render/Material.h"

namespace platform {

class Renderer : public Component {
    NR_COMPONENT(Renderer, Component)
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    Renderer();
    Renderer(const Renderer& other);
    ~Renderer() override;
    void Awake() override;

    int sortingLayerID() const;
    // The same, kept while the name and the order (SortingLayers::Version) stay as they were.
    int sortingLayerID(uint32_t layersVersion) const;
    void SetSortingLayer(std::string name) { sortingLayerName = std::move(name); }

    // This renderer's own material: the first call copies the shared one, later calls return that copy.
    Material* material();
    // The material as shared with others (changes show on all of them).
    Material* sharedMaterial() const { return mat.get(); }
    const std::shared_ptr<Material>& sharedMaterialPtr() const { return mat; }
    // Null means the default material.
    void SetSharedMaterial(std::shared_ptr<Material> m);
    bool HasOwnMaterial() const { return ownMaterial; }

    bool isVisible() const { return visible; }
    // World box of what it draws; its position with no size when it draws nothing.
    virtual Bounds bounds() const = 0;
    // Fills kind, payload, bounds and flips; false when there is nothing to draw. Sorting fields are set by the caller.
    virtual bool FillDrawItem(DrawItem& item) const = 0;

    // --- for RenderSystem ---
    static const std::vector<Renderer*>& Registered(); // may hold nulls between compactions
    static void CompactRegistry();
    // Lays by `count` materials for renderers' first own material() (a hit tint on every new enemy),
    // beside those dead renderers give back.
    static void ReserveMaterials(size_t count);
    void SetVisibleFlag(bool v) { visible = v; }
    uint32_t CreationIndex() const { return creation; }

protected:
    // The material's "_Color" multiplied into c.
    Color Tinted(Color c) const;

private:
    std::shared_ptr<Material> mat;
    bool ownMaterial = false;
    bool visible = false;
    size_t slot = SIZE_MAX;
    uint32_t creation = 0;
    mutable std::string orderName; // the layer name orderOf was found for
    mutable uint32_t orderVersion = 0;
    mutable int orderOf = 0;
};

Color operator*(Color a, Color b);

} // namespace platform
