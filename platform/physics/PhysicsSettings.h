#pragma once
// The 2D physics settings of one physics system: gravity and the layer collision matrix. Each
// change of the matrix bumps a version, so the system re-filters its fixtures once, at its next step.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/Math.h"
#include "platform/physics/Physics2D.h"

namespace platform {

class PhysicsSettings {
public:
    PhysicsSettings() { ResetLayers(); }

    Vec2 gravity{0, 0}; // world units/s²; this game has none

    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // Mask of the layers that layer collides with; none for a layer outside 0..31.
    uint32_t LayerCollisionMask(int layer) const {
        return layer >= 0 && layer < Physics2D::kLayerCount ? masks[layer] : 0u;
    }
    uint32_t Version() const { return version; }

    // Back to the defaults: no gravity, every layer collides with every layer.
    void Reset();
    // {"gravity": [x, y], "ignoreLayerCollisions": [[a, b], ...]}; bad entries are logged and skipped.
    void Apply(const nlohmann::json& settings, std::string_view source = "physics settings");
    // Reads the file above; false (and a log line) when it is missing or unreadable.
    bool Load(const std::filesystem::path& file);

    // Layers outside 0..31 act as layer 0.
    static int ClampLayer(int layer) { return layer >= 0 && layer < Physics2D::kLayerCount ? layer : 0; }

private:
    void ResetLayers();

    uint32_t masks[Physics2D::kLayerCount];
    uint32_t version = 1;
};

} // namespace platform
